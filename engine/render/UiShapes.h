#pragma once
// Sprites that are drawn as shapes rather than pictures: rounded rectangles with a distance field in the
// UI shader, so a panel of any size keeps clean corners (a sliced sprite without the slicing). Radii are
// in the graphic's local units (canvas units), capped at half the shorter side; "Circle" always takes half
// the shorter side (a circle in a square, a pill otherwise). Gradient lightens the top and darkens the
// bottom by that share (0..1) for the raised look of buttons.
//   "Rounded" 24   "RoundedSmall" 12   "Panel" 48   "Button" 36, gradient 0.12   "Circle"
#include <string_view>

namespace engine::render {

struct UiShape {
    float radius = 0.0f;
    bool circle = false;
    float gradient = 0.0f;
};

class UiShapes {
public:
    // Null when `sprite` is not a shape name.
    static const UiShape* Find(std::string_view sprite);
};

}  // namespace engine::render
