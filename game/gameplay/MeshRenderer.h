#pragma once
// What the renderer draws for a solid 3D object: a named mesh with one material whose colour and main
// texture offset the game sets (cube bodies, the gold overlay's scrolling rainbow). Plain data: the
// renderer reads it each frame; headless runs only store it.
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace game {

class MeshRenderer : public engine::Component {
public:
    const std::string& Mesh() const { return mMesh; }
    void SetMesh(std::string mesh) { mMesh = std::move(mesh); }
    const std::string& Texture() const { return mTexture; }
    void SetTexture(std::string texture) { mTexture = std::move(texture); }
    engine::Color GetColor() const { return mColor; }
    void SetColor(engine::Color color) { mColor = color; }
    // In texture widths; 1 is one whole repeat.
    engine::Vector2 MainTextureOffset() const { return mTextureOffset; }
    void SetMainTextureOffset(engine::Vector2 offset) { mTextureOffset = offset; }

private:
    std::string mMesh = "Cube";
    std::string mTexture;
    engine::Color mColor = engine::Color::White();
    engine::Vector2 mTextureOffset;
};

}  // namespace game
