#pragma once
// A drop shadow under the graphic on the same object: a copy of it drawn first, offset by the
// distance and tinted by the effect colour. Switched with the component's enabled flag.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class Shadow : public Component {
public:
    Color EffectColor() const { return mEffectColor; }
    void SetEffectColor(Color color) { mEffectColor = color; }
    // In the graphic's local units; +x right, +y up.
    Vector2 EffectDistance() const { return mEffectDistance; }
    void SetEffectDistance(Vector2 distance) { mEffectDistance = distance; }
    // Multiply the effect colour's alpha by the graphic's, so the shadow fades with it.
    bool UseGraphicAlpha() const { return mUseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { mUseGraphicAlpha = value; }

private:
    Color mEffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 mEffectDistance{1.0f, -1.0f};
    bool mUseGraphicAlpha = true;
};

}  // namespace engine::ui
