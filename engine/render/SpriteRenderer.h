#pragma once
// A flat sprite in the arena, tinted by its colour: it lies in its object's x-z plane facing +y (a decal on
// the floor), centred on the object; its size is the object's scale in world units (x by z). Plain data for
// the renderer. The texture is one of the look's by name (MaterialTable); an unknown name draws a soft-edged
// rectangle.
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    const std::string& Sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    // World units along the sprite's z per repeat of its texture, so that a pattern keeps its spacing however
    // long the sprite is drawn; 0 (the default) stretches the texture once over the sprite.
    float RepeatLength() const { return mRepeatLength; }
    void SetRepeatLength(float worldUnits) { mRepeatLength = worldUnits; }

private:
    std::string mSprite;
    Color mColor = Color::White();
    float mRepeatLength = 0.0f;
};

}  // namespace engine
