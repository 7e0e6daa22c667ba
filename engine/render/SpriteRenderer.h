#pragma once
// A flat sprite in the arena, tinted by its colour: it lies in its object's x-z plane facing +y (a decal on
// the floor), centred on the object; its size is the object's scale in world units (x by z). Plain data for
// the renderer. Sprites by name are made by the renderer:
//   "Warning"   the danger-zone marker: a rounded frame with hazard stripes over a soft fill
//   "Director"  the aim guide: a dotted line with a soft glow along the sprite's z, a tenth of its width
// An unknown name draws a soft-edged rectangle.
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

private:
    std::string mSprite;
    Color mColor = Color::White();
};

}  // namespace engine
