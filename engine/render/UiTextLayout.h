#pragma once
// Lays out styled text runs in a rectangle: UTF-8 decoding, kerning, line breaks at spaces (or inside a
// word too long for a line) and at '\n', nine-way alignment, per-run size, baseline offset and colour.
// Output is one quad per visible glyph, in the rectangle's units (canvas units for UI text, y up), for
// the caller to map to the screen. Lines are as tall as the largest size on them times the line spacing.
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine::render {

class FontAtlas;

struct UiGlyphQuad {
    float x0 = 0.0f;  // left, bottom, right, top, in the layout's units
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    int atlasX = 0;  // the glyph's texels in the atlas (FontAtlas::Glyph)
    int atlasY = 0;
    int atlasWidth = 0;
    int atlasHeight = 0;
    Color color;
    float baseline = 0.0f;  // the glyph's baseline (its run's offset included): the axis a slant leans about
};

class UiTextLayout {
public:
    struct Options {
        ui::Rect rect;  // where the text goes
        ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
        bool wrap = true;          // break lines at the rectangle's width
        float lineSpacing = 1.0f;  // multiple of the font's line height
        Color color;               // the text's own colour; runs with a colour tag take theirs (TextRun::Resolve)
    };
    struct Result {
        std::vector<UiGlyphQuad> quads;
        int lines = 0;
        float width = 0.0f;   // the widest line
        float height = 0.0f;  // first line's ascent to last line's descent
    };

    // Sizes and offsets of the runs are in the layout's units (font units).
    static Result Layout(FontAtlas& atlas, const std::vector<ui::TextRun>& runs, const Options& options);
};

}  // namespace engine::render
