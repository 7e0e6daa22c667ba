#pragma once
// A text label placed in the arena by its transform (the number on each face of a cube, on the cube
// previews of pop-ups). Holds the string, a colour and an alpha; the renderer draws it facing along
// the object's -z. Font size is in world units per line.
#include <string>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class TextLabel3D : public engine::Component {
public:
    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    engine::Color GetColor() const { return mColor; }
    void SetColor(engine::Color color) { mColor = color; }
    float Alpha() const { return mColor.a; }
    void SetAlpha(float alpha) { mColor.a = alpha; }
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size) { mFontSize = size; }

private:
    std::string mText;
    engine::Color mColor = engine::Color::White();
    float mFontSize = 0.45f;
};

}  // namespace game
