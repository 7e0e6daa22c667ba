// Text layout over the real UI font: rich-text runs (size, baseline offset, colour), line breaking and the
// nine alignments.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/UiTextLayout.h"

using engine::Color;
using engine::render::FontAtlas;
using engine::render::UiGlyphQuad;
using engine::render::UiTextLayout;
using engine::ui::RichText;
using engine::ui::TextAnchor;

namespace {

class UiTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontAtlas::SetSearchFolders({std::string(TARVELO_UI_ASSETS_DIR) + "/Fonts"});
        atlas = FontAtlas::Default();
        ASSERT_NE(atlas, nullptr);
    }
    UiTextLayout::Result Lay(const std::string& text, float size, float width,
                             TextAnchor anchor = TextAnchor::UpperLeft, bool wrap = true) {
        UiTextLayout::Options options;
        options.rect = {0.0f, 0.0f, width, 1000.0f};
        options.alignment = anchor;
        options.wrap = wrap;
        options.color = Color{1.0f, 1.0f, 1.0f, 0.5f};
        return UiTextLayout::Layout(*atlas, RichText::Parse(text, size), options);
    }
    FontAtlas* atlas = nullptr;
};

TEST_F(UiTextLayoutTest, SuperscriptRunIsSmallerAndRaisedByHalfAnEm) {
    UiTextLayout::Result plain = Lay("21", 100.0f, 1000.0f);
    UiTextLayout::Result rich = Lay("2<voffset=0.5em><size=60%>11</size></voffset>", 100.0f, 1000.0f);
    ASSERT_EQ(plain.quads.size(), 2u);
    ASSERT_EQ(rich.quads.size(), 3u);
    const UiGlyphQuad& big = plain.quads[1];
    const UiGlyphQuad& small = rich.quads[1];
    EXPECT_NEAR((small.y1 - small.y0) / (big.y1 - big.y0), 0.6f, 1e-3f);
    // Its bottom sits at baseline + offset + bottom * size; the voffset tag opens before the size tag, so its
    // half em is of the 100-unit size.
    const float baseline = rich.quads[0].y0 - atlas->GetGlyph(U'2').bottom * 100.0f;
    EXPECT_NEAR(small.y0, baseline + 50.0f + atlas->GetGlyph(U'1').bottom * 60.0f, 1e-2f);
    // The small digits follow on the same line.
    EXPECT_GT(rich.quads[2].x0, rich.quads[1].x0);
    EXPECT_EQ(rich.lines, 1);
}

TEST_F(UiTextLayoutTest, ColourTagKeepsTheTextsAlpha) {
    UiTextLayout::Result r = Lay("A<color=#FF0000>B</color>", 50.0f, 1000.0f);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[0].color, (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(r.quads[1].color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
}

TEST_F(UiTextLayoutTest, BreaksLinesAtSpacesNewlinesAndInsideOverlongWords) {
    const float word = Lay("WWW", 50.0f, 1e6f).width;
    const float space = atlas->GetGlyph(U' ').advance * 50.0f;
    struct Case {
        const char* text;
        float width;
        bool wrap;
        int lines;
    };
    const Case cases[] = {
        {"WWW WWW WWW", word * 2.0f + space + 1.0f, true, 2},  // two words fit, the third goes down
        {"WWW WWW WWW", word * 2.0f + space + 1.0f, false, 1},
        {"WWW\nWWW", 1e6f, true, 2},
        {"WWW\n\nWWW", 1e6f, true, 3},        // an empty line still counts
        {"WWWWWWWWW", word + 1.0f, true, 3},  // one word three times too wide
        {"", 100.0f, true, 1},
    };
    for (const Case& c : cases) {
        UiTextLayout::Result r = Lay(c.text, 50.0f, c.width, TextAnchor::UpperLeft, c.wrap);
        EXPECT_EQ(r.lines, c.lines) << c.text << " in " << c.width;
        if (c.wrap) {
            EXPECT_LE(r.width, c.width) << c.text;
        }
    }
    // Blanks where a line breaks take no room on either line.
    UiTextLayout::Result broken = Lay("WWW WWW", word + 1.0f, true);
    ASSERT_EQ(broken.quads.size(), 6u);
    EXPECT_FLOAT_EQ(broken.quads[0].x0, broken.quads[3].x0);
}

TEST_F(UiTextLayoutTest, AlignsTheBlockInAllNineWays) {
    const float width = 1000.0f, height = 1000.0f;
    for (int anchor = 0; anchor < 9; ++anchor) {
        UiTextLayout::Result r = Lay("HH\nH", 100.0f, width, static_cast<TextAnchor>(anchor));
        ASSERT_EQ(r.quads.size(), 3u);
        // Ink edges of the first line's first glyph and of the block, glyph padding aside.
        const FontAtlas::Glyph& h = atlas->GetGlyph(U'H');
        const float left = r.quads[0].x0 - h.left * 100.0f;  // the first pen position
        const float right = r.quads[1].x0 - h.left * 100.0f + h.advance * 100.0f;
        const float top = r.quads[0].y0 - h.bottom * 100.0f + atlas->GetMetrics().ascent * 100.0f;
        const int column = anchor % 3, row = anchor / 3;
        const float expectLeft = column == 0 ? 0.0f : column == 1 ? (width - r.width) * 0.5f : width - r.width;
        const float expectTop = row == 0 ? height : row == 1 ? (height + r.height) * 0.5f : r.height;
        EXPECT_NEAR(left, expectLeft, 0.01f) << "anchor " << anchor;
        EXPECT_NEAR(right - left, r.width, 0.01f) << "anchor " << anchor;
        EXPECT_NEAR(top, expectTop, 0.01f) << "anchor " << anchor;
    }
}

}  // namespace
