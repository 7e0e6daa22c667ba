#pragma once
// The base of everything drawn on a canvas: a colour (multiplied with its canvas groups' alpha when
// drawn) and whether pointer hits stop on it. A graphic with the raycast-target flag on takes hits
// over its whole rectangle, even when fully transparent; that is what makes a touch blocker.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    void Awake() override;

    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    // Keeps red, green and blue.
    void SetAlpha(float alpha) { mColor.a = alpha; }
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool value) { mRaycastTarget = value; }

    // False for graphics that only take hits and put nothing on screen.
    virtual bool Draws() const { return true; }

    RectTransform& GetRectTransform() const;
    // The nearest canvas on this object or above it; null outside any canvas (then never drawn).
    Canvas* GetCanvas() const;

private:
    Color mColor = Color::White();
    bool mRaycastTarget = true;
};

}  // namespace engine::ui
