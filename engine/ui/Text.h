#pragma once
// A text label: UTF-8 string, font, size in font units (canvas units at scale 1), alignment inside the
// rectangle, and rich-text tags (see RichText.h) parsed into runs for the renderer.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return mText; }
    void SetText(std::string text);
    // Font asset name; empty picks the renderer's default font.
    const std::string& Font() const { return mFont; }
    void SetFont(std::string name) { mFont = std::move(name); }
    int FontSize() const { return mFontSize; }
    // At least 1.
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return mFontStyle; }
    void SetFontStyle(FontStyle style) { mFontStyle = style; }
    TextAnchor Alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor alignment) { mAlignment = alignment; }
    // Off: tags are shown as written.
    bool SupportRichText() const { return mRichText; }
    void SetSupportRichText(bool value);
    // Line height as a multiple of the font's.
    float LineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float spacing) { mLineSpacing = spacing; }
    // On: lines break at the rectangle's width. Off: lines run past it.
    bool WrapLines() const { return mWrapLines; }
    void SetWrapLines(bool value) { mWrapLines = value; }

    // The text split into styled runs (one run of the whole text when rich text is off).
    const std::vector<TextRun>& Runs() const;

private:
    std::string mText;
    std::string mFont;
    int mFontSize = 14;
    FontStyle mFontStyle = FontStyle::Normal;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    bool mRichText = true;
    float mLineSpacing = 1.0f;
    bool mWrapLines = true;
    mutable std::vector<TextRun> mRuns;
    mutable bool mRunsValid = false;
};

}  // namespace engine::ui
