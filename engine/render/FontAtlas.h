#pragma once
// A signed-distance-field glyph atlas over SDL2_ttf: every glyph asked for is rasterised once, at
// kEmPixels per em, into one single-channel page shared by all text sizes. Sampled with a smoothstep
// around 0.5 over the screen-space derivative, a glyph stays crisp from small labels up to cube faces
// seen up close. Fonts are a primary file and fallbacks for the characters it lacks.
//
// Distance encoding (red channel, 0..1): 0.5 on the outline, rising inwards, 1 at kSpreadPixels atlas
// pixels inside and 0 at kSpreadPixels outside. A fragment shader draws a glyph with
//     float d = texture(atlas, uv).r;
//     float w = max(fwidth(d), 1e-4);
//     float coverage = smoothstep(0.5 - w, 0.5 + w, d);
// and may widen it (bolder, outlines) by moving the 0.5 threshold down by up to 0.45.
//
// Glyph geometry is in em units (multiply by the font size in pixels), y up, around the pen on the
// baseline. Atlas rows are numbered from the first texture row, so v = atlasY / Height().
// Not thread-safe: main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::render {

class FontAtlas {
public:
    static constexpr int kEmPixels = 64;
    static constexpr int kSpreadPixels = 8;
    static constexpr int kWidth = 1024;
    static constexpr int kInitialHeight = 256;
    static constexpr int kMaxHeight = 4096;

    struct Glyph {
        // The quad, padding for the distance field included: em units, y up, from the pen on the baseline.
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float advance = 0.0f;  // em
        int atlasX = 0;        // pixels of the page; the quad's top-left texel
        int atlasY = 0;
        int atlasWidth = 0;
        int atlasHeight = 0;
        bool visible = false;  // false for blanks and for characters no font has (drawn as nothing)
    };
    // In em units of the primary font; descent is the depth below the baseline (positive).
    struct Metrics {
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
    };

    // Opens the font files (the first is the primary, the rest are fallbacks). Null, with the reason logged,
    // when none of them opens.
    static std::unique_ptr<FontAtlas> Create(const std::vector<std::string>& fontFiles);
    // The UI's shared atlas over FontFiles::DefaultFontNames(), looked for in the folders given to
    // SetSearchFolders and then the system's fonts; made on first use. Null (logged once) when no font is
    // found: text then draws as nothing.
    static FontAtlas* Default();
    // Folders tried before /usr/share/fonts (the build's assets/Fonts). Takes effect for the next Default().
    static void SetSearchFolders(std::vector<std::string> folders);

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Rasterises the glyph on first use. A character no font has gives an invisible glyph with the
    // advance of the primary font's missing-glyph box.
    const Glyph& GetGlyph(char32_t codepoint);
    // Extra advance between two characters, em (0 when the font has no kerning table for them).
    float Kerning(char32_t left, char32_t right);
    const Metrics& GetMetrics() const { return mMetrics; }

    // The page: kWidth x Height() bytes, row 0 first. Height doubles (up to kMaxHeight) as glyphs fill it;
    // when even that is full, new glyphs stay invisible and it is logged once.
    int Width() const { return kWidth; }
    int Height() const { return mHeight; }
    const std::vector<unsigned char>& Pixels() const { return mPixels; }
    // Grows whenever Pixels() change, so a texture holder knows when to upload again.
    int Revision() const { return mRevision; }

    // The next code point of UTF-8 text from `index` (advanced past it); U+FFFD for a malformed sequence.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& index);

private:
    struct Fonts;
    explicit FontAtlas(std::unique_ptr<Fonts> fonts);
    bool Rasterise(char32_t codepoint, Glyph& glyph);
    bool Allocate(int width, int height, int& x, int& y);

    std::unique_ptr<Fonts> mFonts;
    std::unordered_map<char32_t, Glyph> mGlyphs;
    Metrics mMetrics;
    std::vector<unsigned char> mPixels;
    int mHeight = kInitialHeight;
    int mShelfX = 0;
    int mShelfY = 0;
    int mShelfHeight = 0;
    int mRevision = 0;
    bool mFullLogged = false;
};

}  // namespace engine::render
