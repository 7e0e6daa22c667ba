/*
 * Turns styled runs into positioned glyph quads in several passes over one flat character array.
 * Runs are decoded into characters with advances, and kerning adjusts those advances before line
 * breaking, so breaking measures the same widths that are drawn. Breaking stores each line as an
 * index range with pen positions starting at zero. Line metrics come from those ranges, and
 * alignment waits for them because it needs the height of the whole block.
 */
#include "engine/render/UiTextLayout.h"

#include <algorithm>

#include "engine/render/FontAtlas.h"

namespace engine::render {

namespace {

struct Character {
    char32_t code = 0;
    const FontAtlas::Glyph* glyph = nullptr;
    float size = 0.0f;
    float voffset = 0.0f;
    Color color;
    float x = 0.0f;  // pen position on its line
    float advance = 0.0f;
};

struct Line {
    std::size_t begin = 0;  // characters [begin, end)
    std::size_t end = 0;
    float width = 0.0f;  // up to the last non-blank character
    float ascent = 0.0f;
    float descent = 0.0f;
    float advance = 0.0f;  // height the line takes
};

bool IsBlank(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0x3000;
}

}  // namespace

UiTextLayout::Result UiTextLayout::Layout(FontAtlas& atlas, const std::vector<ui::TextRun>& runs,
                                          const Options& options) {
    Result result;
    const FontAtlas::Metrics& metrics = atlas.GetMetrics();
    std::vector<Character> chars;
    for (const ui::TextRun& run : runs) {
        Color color = run.Resolve(options.color);
        for (std::size_t i = 0; i < run.text.size();) {
            char32_t code = FontAtlas::DecodeUtf8(run.text, i);
            // Dropped so that "\r\n" counts as one line break.
            if (code == U'\r') continue;
            Character c;
            c.code = code;
            c.size = run.size;
            c.voffset = run.verticalOffset;
            c.color = color;
            // A newline stays in the array to end its line, but its null glyph keeps it out of
            // kerning.
            if (code != U'\n') {
                // The pointer is used until the quads are built, so it must stay valid while later
                // glyphs are fetched.
                c.glyph = &atlas.GetGlyph(code);
                c.advance = c.glyph->advance * run.size;
            }
            chars.push_back(c);
        }
    }
    // Kerning joins neighbours of one size only; a size change is a run edge, never kerned.
    for (std::size_t i = 1; i < chars.size(); ++i) {
        if (chars[i].glyph && chars[i - 1].glyph && chars[i].size == chars[i - 1].size) {
            chars[i - 1].advance += atlas.Kerning(chars[i - 1].code, chars[i].code) * chars[i].size;
        }
    }

    // Breaking: a line ends at '\n', or before the word that would cross the width (inside a word only when
    // that word alone is too wide). Blanks at a break are dropped.
    const float maxWidth = options.rect.width;
    std::vector<Line> lines;
    Line line;
    float pen = 0.0f;
    std::size_t lastBreak = 0;  // first character after the last blank on this line; 0: none yet
    // Characters between end and next (blanks or a newline) belong to neither line and get no
    // quad.
    auto finish = [&](std::size_t end, std::size_t next) {
        line.end = end;
        lines.push_back(line);
        line = Line{};
        line.begin = next;
        pen = 0.0f;
        lastBreak = 0;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        Character& c = chars[i];
        if (c.code == U'\n') {
            finish(i, i + 1);
            continue;
        }
        // Blanks may overhang the edge without causing a break. Requiring i > line.begin leaves at
        // least one character on a line, however narrow the rectangle.
        if (options.wrap && !IsBlank(c.code) && i > line.begin && pen + c.advance > maxWidth + 1e-3f) {
            // With advances of 1 and a width of 4, "aa bb" overflows at index 4: restart is 3, end
            // steps back to 2, and the second line starts at the first 'b'.
            std::size_t restart = lastBreak > line.begin ? lastBreak : i;
            std::size_t end = restart;
            while (end > line.begin && IsBlank(chars[end - 1].code)) --end;
            finish(end, restart);
            // The part of the word already placed moves to the new line, so its pen positions are
            // counted again from zero.
            for (std::size_t j = restart; j < i; ++j) {
                chars[j].x = pen;
                pen += chars[j].advance;
            }
        }
        c.x = pen;
        pen += c.advance;
        if (IsBlank(c.code)) lastBreak = i + 1;
    }
    // The last line is added even when empty, so lines.front() and lines.back() exist for empty
    // text too.
    line.end = chars.size();
    lines.push_back(line);

    const float baseSize = runs.empty() ? 0.0f : runs.front().size;
    for (Line& l : lines) {
        float largest = 0.0f;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Character& c = chars[i];
            largest = std::max(largest, c.size);
            if (!IsBlank(c.code)) l.width = c.x + c.advance;
            // A raised character adds to the ascent and a lowered one to the descent, which is
            // measured downwards as a positive distance.
            l.ascent = std::max(l.ascent, c.size * metrics.ascent + c.voffset);
            l.descent = std::max(l.descent, c.size * metrics.descent - c.voffset);
        }
        if (largest == 0.0f) largest = baseSize;  // an empty line still takes a line's height
        l.ascent = std::max(l.ascent, largest * metrics.ascent);
        l.descent = std::max(l.descent, largest * metrics.descent);
        l.advance = largest * metrics.lineHeight * options.lineSpacing;
        result.width = std::max(result.width, l.width);
    }
    result.lines = int(lines.size());
    float blockHeight = lines.front().ascent + lines.back().descent;
    // Each advance is the step down from the previous baseline, so the first line's is not
    // counted: ascent 10, one advance of 15 and descent 3 give 28.
    for (std::size_t i = 1; i < lines.size(); ++i) blockHeight += lines[i].advance;
    result.height = blockHeight;

    const ui::Rect& r = options.rect;
    const int anchor = static_cast<int>(options.alignment);
    // Relies on the enum running left to right, then top to bottom: value 5 gives column 2, row 1,
    // the middle right.
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    // y points up, so top is the block's highest edge. In the middle row, a block of 40 in a
    // height of 100 at y 0 has its top at 70, leaving 30 above and below.
    float top = row == 0 ? r.YMax() : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
    float baseline = top - lines.front().ascent;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        if (li > 0) baseline -= l.advance;
        float startX = column == 0 ? r.x : column == 1 ? r.x + (r.width - l.width) * 0.5f : r.XMax() - l.width;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Character& c = chars[i];
            // Characters without a visible glyph need no quad; their advance is already in the x
            // of those after them.
            if (!c.glyph || !c.glyph->visible) continue;
            const FontAtlas::Glyph& g = *c.glyph;
            UiGlyphQuad q;
            float penX = startX + c.x;
            float penY = baseline + c.voffset;
            q.x0 = penX + g.left * c.size;
            q.x1 = penX + g.right * c.size;
            q.y0 = penY + g.bottom * c.size;
            q.y1 = penY + g.top * c.size;
            q.atlasX = g.atlasX;
            q.atlasY = g.atlasY;
            q.atlasWidth = g.atlasWidth;
            q.atlasHeight = g.atlasHeight;
            q.color = c.color;
            q.baseline = penY;
            result.quads.push_back(q);
        }
    }
    return result;
}

}  // namespace engine::render
