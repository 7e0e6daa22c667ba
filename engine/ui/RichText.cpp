/*
 * Splits marked-up text into runs of equal style. The parser walks the bytes once, and each
 * recognised opening tag pushes a resolved value on the stack for its kind, which the matching
 * closing tag pops. Size, vertical offset and colour have separate stacks, so tags of different
 * kinds may close in any order. A tag that is unknown, malformed or closes nothing is kept as
 * ordinary text. Characters take the style on top of the stacks, and tags left open last to the
 * end of the text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>

namespace engine::ui {

namespace {

// Names must be lower case here, since the lookup lowers the requested name before comparing.
struct NamedColor {
    std::string_view name;
    Color color;
};

// The names the colour tag knows, with the values rich text has always given them.
constexpr NamedColor kNamedColors[] = {
    {"aqua", Color::FromBytes(0, 255, 255)},       {"black", Color::FromBytes(0, 0, 0)},
    {"blue", Color::FromBytes(0, 0, 255)},         {"brown", Color::FromBytes(165, 42, 42)},
    {"cyan", Color::FromBytes(0, 255, 255)},       {"darkblue", Color::FromBytes(0, 0, 160)},
    {"fuchsia", Color::FromBytes(255, 0, 255)},    {"green", Color::FromBytes(0, 128, 0)},
    {"grey", Color::FromBytes(128, 128, 128)},     {"gray", Color::FromBytes(128, 128, 128)},
    {"lightblue", Color::FromBytes(173, 216, 230)}, {"lime", Color::FromBytes(0, 255, 0)},
    {"magenta", Color::FromBytes(255, 0, 255)},    {"maroon", Color::FromBytes(128, 0, 0)},
    {"navy", Color::FromBytes(0, 0, 128)},         {"olive", Color::FromBytes(128, 128, 0)},
    {"orange", Color::FromBytes(255, 165, 0)},     {"purple", Color::FromBytes(128, 0, 128)},
    {"red", Color::FromBytes(255, 0, 0)},          {"silver", Color::FromBytes(192, 192, 192)},
    {"teal", Color::FromBytes(0, 128, 128)},       {"white", Color::FromBytes(255, 255, 255)},
    {"yellow", Color::FromBytes(255, 255, 0)},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both ends; unmatched quotes are left
    // in, and the value then fails to parse.
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''))) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// A decimal number ("12", "-0.5", ".5") at the start of `s`, written back with its length. Locale-free,
// unlike strtof.
bool ParseNumber(std::string_view s, float& value, std::size_t& length) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed either way, but only a minus sets the flag.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double v = 0.0;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10.0 + (s[i++] - '0');
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // Each decimal is weighted by a shrinking scale: "12.5" reaches 12, then adds 5 * 0.1.
            v += (s[i++] - '0') * scale;
            scale *= 0.1;
            digits = true;
        }
    }
    // At least one digit is required on either side of the point, so "-" and "." fail while "5."
    // reads as 5. The outputs are untouched on failure.
    if (!digits) return false;
    value = static_cast<float>(negative ? -v : v);
    length = i;
    return true;
}

enum class Unit { Plain, Percent, Em };

// A number with an optional unit: none or "px", "%", "em".
bool ParseMeasure(std::string_view s, float& value, Unit& unit) {
    std::size_t length = 0;
    if (!ParseNumber(s, value, length)) return false;
    // Everything after the number must be the unit, so "12pt", "12 px" and "1e3" are all refused.
    std::string suffix = Lower(s.substr(length));
    if (suffix.empty() || suffix == "px") {
        unit = Unit::Plain;
    } else if (suffix == "%") {
        unit = Unit::Percent;
    } else if (suffix == "em") {
        unit = Unit::Em;
    } else {
        return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The style in force for a character. An empty colour means no colour tag is open, which differs
// from an explicit white.
struct Style {
    float size = 0.0f;
    float verticalOffset = 0.0f;
    std::optional<Color> color;
    bool operator==(const Style&) const = default;
};

// Good for one Run only: the runs are moved out at the end, and the stacks are not reset.
class Parser {
public:
    explicit Parser(float baseSize) : mBaseSize(baseSize) {}

    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                std::size_t close = text.find('>', i + 1);
                std::size_t nextOpen = text.find('<', i + 1);
                // A tag needs a '>' before the next '<'. In "a < b <size=20>" the first '<'
                // therefore stays text and the second still opens a tag. When ApplyTag refuses,
                // only the '<' is appended and scanning goes on from the next byte.
                if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
                    ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(text[i]);
            ++i;
        }
        // The move is explicit because a returned member would otherwise be copied.
        return std::move(mRuns);
    }

private:
    Style Current() const {
        Style s;
        s.size = mSizes.empty() ? mBaseSize : mSizes.back();
        s.verticalOffset = mOffsets.empty() ? 0.0f : mOffsets.back();
        if (!mColors.empty()) s.color = mColors.back();
        return s;
    }

    void Append(char c) {
        Style style = Current();
        // A run starts only when a character arrives in a new style, so tags around nothing
        // produce no run, and closing a tag then reopening the same value continues the run. The
        // last style means something only once a run exists.
        if (mRuns.empty() || !(mLastStyle == style)) {
            TextRun run;
            run.size = style.size;
            run.verticalOffset = style.verticalOffset;
            run.hasColor = style.color.has_value();
            if (style.color) run.color = *style.color;
            mRuns.push_back(std::move(run));
            mLastStyle = style;
        }
        // Bytes are copied singly, but tags start at an ASCII '<', which never occurs inside a
        // multi-byte UTF-8 character, so none is split between runs.
        mRuns.back().text.push_back(c);
    }

    bool ApplyTag(std::string_view tag) {
        if (!tag.empty() && tag.front() == '/') {
            std::string name = Lower(tag.substr(1));
            // Size and offset stacks hold floats and share the pop below; colours have another
            // type and are handled after it.
            std::vector<float>* stack = name == "size" ? &mSizes : name == "voffset" ? &mOffsets : nullptr;
            if (stack) {
                // Returning false leaves an unmatched closing tag visible in the text.
                if (stack->empty()) return false;
                stack->pop_back();
                return true;
            }
            if (name == "color" && !mColors.empty()) {
                mColors.pop_back();
                return true;
            }
            return false;
        }
        std::size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        std::string name = Lower(tag.substr(0, eq));
        std::string_view value = Unquote(tag.substr(eq + 1));
        float number = 0.0f;
        Unit unit = Unit::Plain;
        if (name == "size") {
            if (!ParseMeasure(value, number, unit) || number < 0.0f) return false;
            // Percent and em are relative to the base size, not to an enclosing size tag: with
            // base 40, both "150%" and "1.5em" give 60, even when nested.
            mSizes.push_back(unit == Unit::Plain ? number : unit == Unit::Percent ? mBaseSize * number / 100.0f
                                                                                  : mBaseSize * number);
            return true;
        }
        if (name == "voffset") {
            if (!ParseMeasure(value, number, unit) || unit == Unit::Percent) return false;
            // Here em uses the size in force when the tag opens: "0.5em" inside size 60 stores 30,
            // and a size tag opened later doesn't change it.
            mOffsets.push_back(unit == Unit::Em ? number * Current().size : number);
            return true;
        }
        if (name == "color") {
            Color color;
            if (!RichText::ParseColor(value, color)) return false;
            mColors.push_back(color);
            return true;
        }
        return false;
    }

    float mBaseSize;
    std::vector<float> mSizes;
    std::vector<float> mOffsets;
    std::vector<Color> mColors;
    std::vector<TextRun> mRuns;
    Style mLastStyle;
};

}  // namespace

// Takes a '#' with 3, 4, 6 or 8 hex digits, or a known name in any letter case. The output is
// written only on success.
bool RichText::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so the forms with 3 or 6 digits are opaque.
        int channels[4] = {255, 255, 255, 255};
        bool shortForm = hex.size() <= 4;
        std::size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (std::size_t c = 0; c < count; ++c) {
            if (shortForm) {
                int d = HexDigit(hex[c]);
                if (d < 0) return false;
                // Multiplying by 17 repeats the digit: "#F80" gives 255, 136, 0, the same as
                // "#FF8800".
                channels[c] = d * 17;
            } else {
                int hi = HexDigit(hex[2 * c]);
                int lo = HexDigit(hex[2 * c + 1]);
                if (hi < 0 || lo < 0) return false;
                channels[c] = hi * 16 + lo;
            }
        }
        out = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    std::string name = Lower(value);
    for (const NamedColor& named : kNamedColors) {
        if (named.name == name) {
            out = named.color;
            return true;
        }
    }
    return false;
}

// The base size is the size of text outside any size tag and the reference for relative sizes.
// Empty text gives no runs.
std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize) { return Parser(baseSize).Run(text); }

}  // namespace engine::ui
