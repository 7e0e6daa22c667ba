// The glyph atlas on the real UI fonts (League Spartan Black, DejaVu Sans Bold): UTF-8 decoding, the distance
// field's inside and outside, fallback to the second font, characters no font has, and the page growing.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontFiles.h"

using engine::render::FontAtlas;
using engine::render::FontFiles;

namespace {

FontAtlas& Atlas() {
    FontAtlas::SetSearchFolders({std::string(TARVELO_UI_ASSETS_DIR) + "/Fonts"});
    FontAtlas* atlas = FontAtlas::Default();
    if (atlas == nullptr) ADD_FAILURE() << "no UI font found";
    return *atlas;
}

float Texel(const FontAtlas& atlas, int x, int y) {
    return atlas.Pixels()[std::size_t(y) * atlas.Width() + x] / 255.0f;
}

TEST(UiFontAtlasTest, DecodesUtf8AndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> codes;
    };
    const Case cases[] = {
        {"A1", {U'A', U'1'}},
        {"\xC3\xA9", {0xE9}},             // é
        {"\xE2\x82\xAC", {0x20AC}},       // €
        {"\xF0\x9F\x98\x80", {0x1F600}},  // an emoji, four bytes
        {"\x80"
         "A",
         {0xFFFD, U'A'}},            // a lone continuation byte
        {"\xE2\x82", {0xFFFD}},      // cut short
        {"\xC0\x80", {0xFFFD}},      // an overlong NUL
        {"\xED\xA0\x80", {0xFFFD}},  // a UTF-16 surrogate
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        for (std::size_t i = 0; i < c.text.size();) decoded.push_back(FontAtlas::DecodeUtf8(c.text, i));
        EXPECT_EQ(decoded, c.codes) << "bytes of case with " << c.text.size() << " bytes";
    }
}

TEST(UiFontAtlasTest, FindsTheBakedFontsBeforeTheSystemOnes) {
    const std::string folder = std::string(TARVELO_UI_ASSETS_DIR) + "/Fonts";
    std::vector<std::string> found = FontFiles::FindAll(FontFiles::DefaultFontNames(), {folder});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], folder + "/LeagueSpartan-Black.otf");
    EXPECT_TRUE(FontFiles::Find({"no-such-font.ttf"}, {folder}).empty());
    // Not in the folder given: found under /usr/share/fonts.
    EXPECT_NE(FontFiles::Find({"DejaVuSans-Bold.ttf"}, {"/nonexistent"}).find("/usr/share/fonts/"), std::string::npos);
}

TEST(UiFontAtlasTest, GlyphFieldIsInsideOnTheInkAndOutsideAroundIt) {
    FontAtlas& atlas = Atlas();
    const FontAtlas::Glyph& bar = atlas.GetGlyph(U'I');
    ASSERT_TRUE(bar.visible);
    EXPECT_GT(bar.advance, 0.1f);
    // The cell's centre is on the stem, a third of a spread from its edges; its corners are a spread from any ink.
    EXPECT_GT(Texel(atlas, bar.atlasX + bar.atlasWidth / 2, bar.atlasY + bar.atlasHeight / 2), 0.75f);
    EXPECT_LT(Texel(atlas, bar.atlasX, bar.atlasY), 0.05f);
    EXPECT_LT(Texel(atlas, bar.atlasX + bar.atlasWidth - 1, bar.atlasY + bar.atlasHeight - 1), 0.05f);
    // Ink reaches about cap height above the baseline and the quad stays within the page.
    const float pad = float(FontAtlas::kSpreadPixels) / float(FontAtlas::kEmPixels);
    EXPECT_NEAR(bar.top - pad, atlas.GetMetrics().ascent, 0.1f);
    EXPECT_NEAR(bar.bottom + pad, 0.0f, 0.03f);
    EXPECT_LE(bar.atlasY + bar.atlasHeight, atlas.Height());

    const FontAtlas::Glyph& space = atlas.GetGlyph(U' ');
    EXPECT_FALSE(space.visible);
    EXPECT_GT(space.advance, 0.1f);
}

TEST(UiFontAtlasTest, FallsBackToTheSecondFontAndSkipsWhatNoFontHas) {
    FontAtlas& atlas = Atlas();
    EXPECT_TRUE(atlas.GetGlyph(0x0416).visible);              // Cyrillic Zhe: DejaVu only
    const FontAtlas::Glyph& none = atlas.GetGlyph(0x10FFFD);  // private use, in no font
    EXPECT_FALSE(none.visible);
    EXPECT_GT(none.advance, 0.0f);
}

TEST(UiFontAtlasTest, RevisionMovesOnlyWhenGlyphsAreAddedAndThePageGrows) {
    FontAtlas& atlas = Atlas();
    atlas.GetGlyph(U'Q');
    const int revision = atlas.Revision();
    atlas.GetGlyph(U'Q');
    EXPECT_EQ(atlas.Revision(), revision);
    atlas.GetGlyph(0x0411);
    EXPECT_GT(atlas.Revision(), revision);

    // Latin Extended, Greek and Cyrillic: several hundred glyphs, more than the first page height holds.
    for (char32_t c = 0x100; c < 0x180; ++c) atlas.GetGlyph(c);
    for (char32_t c = 0x391; c < 0x3CA; ++c) atlas.GetGlyph(c);
    for (char32_t c = 0x400; c < 0x460; ++c) atlas.GetGlyph(c);
    EXPECT_GT(atlas.Height(), FontAtlas::kInitialHeight);
    const FontAtlas::Glyph& last = atlas.GetGlyph(0x45F);
    ASSERT_TRUE(last.visible);
    EXPECT_LE(last.atlasY + last.atlasHeight, atlas.Height());
    EXPECT_EQ(atlas.Pixels().size(), std::size_t(atlas.Width()) * atlas.Height());
}

}  // namespace
