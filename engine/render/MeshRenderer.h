#pragma once
// What the renderer draws for a solid 3D object: a named mesh with one material whose colour and main
// texture offset the game sets. Plain data: the renderer reads it each frame; headless runs only store it.
//
// Meshes by name (centred on the object, scaled by its transform): those of the game's look (MaterialTable:
// each mesh with its shading, all instances of one mesh in one instanced draw), and the renderer's own:
//   "Box"    a lit box, Size() times the object's scale
//   "Plane"  a flat square in the object's x-z plane facing +y, Size() times the scale
// Any other name is drawn as a box (logged once). The texture is one of the look's by name, drawn by
// overlay meshes; an empty name is the plain colour.
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class MeshRenderer : public Component {
public:
    const std::string& Mesh() const { return mMesh; }
    void SetMesh(std::string mesh) { mMesh = std::move(mesh); }
    const std::string& Texture() const { return mTexture; }
    void SetTexture(std::string texture) { mTexture = std::move(texture); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    // In texture widths; 1 is one whole repeat.
    Vector2 MainTextureOffset() const { return mTextureOffset; }
    void SetMainTextureOffset(Vector2 offset) { mTextureOffset = offset; }
    // Edge lengths of "Box" and "Plane" before the object's scale, world units. 1 by default: the object's
    // scale alone sizes them, as it sizes a box collider.
    Vector3 Size() const { return mSize; }
    void SetSize(Vector3 size) { mSize = size; }

private:
    std::string mMesh = "Cube";
    std::string mTexture;
    Color mColor = Color::White();
    Vector2 mTextureOffset;
    Vector3 mSize = Vector3::One();
};

}  // namespace engine
