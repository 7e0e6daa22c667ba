#pragma once
// The rich-text tags UI text uses, parsed into runs of one style each:
//   <size=N>       font size N (font units)         <size=N%>  N percent of the text's own size
//   <size=Nem>     N times the text's own size
//   <voffset=N>    baseline raised by N font units   <voffset=Nem>  by N times the size in force
//   <color=#RGB>, #RGBA, #RRGGBB, #RRGGBBAA, or a colour name (red, white, lime, ...)
// Tags nest; each closing tag (</size>, </voffset>, </color>) restores what was in force before its
// opening tag. Tag names are case-insensitive, values may be quoted. Anything else in angle brackets
// (unknown tags, bad values, a closing tag with nothing open, a lone '<') stays in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::ui {

struct TextRun {
    std::string text;  // UTF-8, tags removed
    float size = 0.0f;
    float verticalOffset = 0.0f;  // font units, up is positive
    bool hasColor = false;        // a colour tag is in force
    Color color;                  // the tag's colour when hasColor

    // The colour to draw the run with: the text's own colour, or the tag's with the text's alpha
    // multiplied in (so fading the text fades tagged runs too).
    Color Resolve(Color textColor) const {
        return hasColor ? Color{color.r, color.g, color.b, color.a * textColor.a} : textColor;
    }
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Runs in order; adjacent text of the same style is one run, and no run is empty.
    static std::vector<TextRun> Parse(std::string_view text, float baseSize);
    // A colour value as the color tag takes it; false (and `out` untouched) when it is not one.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine::ui
