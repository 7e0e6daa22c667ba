#pragma once
// A text label placed in the arena by its transform (the number on each face of a cube). Holds the string,
// a colour and an alpha; the renderer draws it in the object's x-y plane, readable from the object's -z
// side (+x to the right, +y up), centred on the object. Font size is in world units per line; text wider
// than MaxWidth is scaled down to fit.
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class TextLabel3D : public Component {
public:
    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    float Alpha() const { return mColor.a; }
    void SetAlpha(float alpha) { mColor.a = alpha; }
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size) { mFontSize = size; }
    // World units before the object's scale; the default fits a cube's face with a margin. 0: no limit.
    float MaxWidth() const { return mMaxWidth; }
    void SetMaxWidth(float width) { mMaxWidth = width; }

private:
    std::string mText;
    Color mColor = Color::White();
    float mFontSize = 0.45f;
    float mMaxWidth = 0.82f;
};

}  // namespace engine
