#pragma once
// A flat sprite in the arena (the danger-zone marker), tinted by its colour. Plain data for the
// renderer; its size is the object's scale in world units.
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class SpriteRenderer : public engine::Component {
public:
    const std::string& Sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
    engine::Color GetColor() const { return mColor; }
    void SetColor(engine::Color color) { mColor = color; }

private:
    std::string mSprite;
    engine::Color mColor = engine::Color::White();
};

}  // namespace game
