/*
 * Turns characters into cells of a signed-distance page and remembers where each one went.
 * GetGlyph answers from a map and on a miss calls Rasterise, which renders the character with the
 * first face that has it, measures distances on the enlarged raster, asks Allocate for a place and
 * writes the averaged result into mPixels. Height and revision change along the way, so a texture
 * holder compares Revision() after asking for glyphs. Create hands the constructor at least one
 * open face, which the code relies on wherever it takes faces.front().
 */
#include "engine/render/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/FontFiles.h"

namespace engine::render {

namespace {

// Glyphs are rasterised at twice the atlas size and their distances averaged down, which keeps the outline
// within a quarter of an atlas pixel of the true one.
constexpr int kOversample = 2;
constexpr int kRasterSize = FontAtlas::kEmPixels * kOversample;
constexpr int kPad = FontAtlas::kSpreadPixels * kOversample;  // raster pixels around the glyph's ink
constexpr int kGutter = 1;                                    // empty atlas pixels between cells
constexpr float kInfinity = 1e20f;

// A function-local static is built on first use, so the folders can be set even while other
// globals are still being initialised.
std::vector<std::string>& SearchFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// Felzenszwalb & Huttenlocher's squared distance transform along one line: f holds 0 at feature pixels
// and kInfinity elsewhere; d receives each pixel's squared distance to the nearest feature.
void DistanceTransform1D(const float* f, float* d, int n, int* v, float* z) {
    // v[0..k] are the roots of the parabolas on the lower envelope and z[k]..z[k+1] is the stretch
    // where parabola k is lowest, so z needs n + 1 entries.
    int k = 0;
    v[0] = 0;
    z[0] = -kInfinity;
    z[1] = kInfinity;
    for (int q = 1; q < n; ++q) {
        // Where the parabola rooted at q meets the last one kept: roots 0 and 3, both with f = 0,
        // give 9 / 6 = 1.5. kInfinity has to be finite, as a true infinity minus itself would be
        // NaN.
        float s = ((f[q] + float(q) * float(q)) - (f[v[k]] + float(v[k]) * float(v[k]))) / float(2 * q - 2 * v[k]);
        // A crossing at or before the start of the last stretch hides that parabola completely, so
        // it is dropped. The divisor is at least 2, so s is no lower than -5e19 and the loop stops
        // at z[0] = -1e20 before k goes negative.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + float(q) * float(q)) - (f[v[k]] + float(v[k]) * float(v[k]))) / float(2 * q - 2 * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInfinity;
    }
    // Second sweep: q only rises, so k only moves forward and the whole line costs linear time.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Squared distance from every pixel to the nearest pixel where `feature` is true, in place over `grid`.
void DistanceTransform2D(std::vector<float>& grid, int width, int height) {
    // One set of buffers, long enough for either direction, serves both passes.
    int longest = std::max(width, height);
    std::vector<float> f(longest), d(longest), z(longest + 1);
    std::vector<int> v(longest);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) f[y] = grid[y * width + x];
        DistanceTransform1D(f.data(), d.data(), height, v.data(), z.data());
        for (int y = 0; y < height; ++y) grid[y * width + x] = d[y];
    }
    // The rows start from the column results, so the two squared offsets add up: a feature 3
    // across and 4 down leaves 16 after the columns and 9 + 16 = 25 here. The output goes to d
    // first because the transform still reads its input while writing.
    for (int y = 0; y < height; ++y) {
        DistanceTransform1D(&grid[y * width], d.data(), width, v.data(), z.data());
        std::copy(d.begin(), d.begin() + width, grid.begin() + y * width);
    }
}

}  // namespace

// Owns the open faces. They are closed before TTF_Quit, which must come last.
struct FontAtlas::Fonts {
    std::vector<TTF_Font*> faces;
    ~Fonts() {
        for (TTF_Font* face : faces) TTF_CloseFont(face);
        TTF_Quit();
    }
};

std::unique_ptr<FontAtlas> FontAtlas::Create(const std::vector<std::string>& fontFiles) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("[FontAtlas] TTF_Init failed: ") + TTF_GetError());
        return nullptr;
    }
    // Made only after TTF_Init succeeded, so the TTF_Quit in its destructor has a matching init,
    // also on the early return below.
    auto fonts = std::make_unique<Fonts>();
    for (const std::string& file : fontFiles) {
        if (TTF_Font* face = TTF_OpenFont(file.c_str(), kRasterSize)) {
            fonts->faces.push_back(face);
        } else {
            // A file that does not open is skipped, so the next one that does becomes the primary.
            Log::Warning("[FontAtlas] cannot open " + file + ": " + TTF_GetError());
        }
    }
    if (fonts->faces.empty()) {
        Log::Error("[FontAtlas] no usable font file");
        return nullptr;
    }
    return std::unique_ptr<FontAtlas>(new FontAtlas(std::move(fonts)));
}

FontAtlas* FontAtlas::Default() {
    static std::unique_ptr<FontAtlas> atlas;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is remembered too and not retried. The folders are
        // read on this one pass, hence SetSearchFolders has to run before the first call.
        tried = true;
        std::vector<std::string> files = FontFiles::FindAll(FontFiles::DefaultFontNames(), SearchFolders());
        if (files.empty()) {
            Log::Error("[FontAtlas] none of the UI fonts is installed (fonts-league-spartan, fonts-dejavu-core)");
        } else {
            atlas = Create(files);
        }
    }
    return atlas.get();
}

void FontAtlas::SetSearchFolders(std::vector<std::string> folders) {
    SearchFolders() = std::move(folders);
}

FontAtlas::FontAtlas(std::unique_ptr<Fonts> fonts)
    : mFonts(std::move(fonts)), mPixels(std::size_t(kWidth) * kInitialHeight) {
    // Read through mFonts, since the parameter has been moved from by now.
    TTF_Font* primary = mFonts->faces.front();
    const float toEm = 1.0f / float(kRasterSize);
    mMetrics.ascent = float(TTF_FontAscent(primary)) * toEm;
    // SDL_ttf reports the descent as a negative number; the metrics keep it as a positive depth.
    mMetrics.descent = float(-TTF_FontDescent(primary)) * toEm;
    mMetrics.lineHeight = float(TTF_FontLineSkip(primary)) * toEm;
}

FontAtlas::~FontAtlas() = default;

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint) {
    auto found = mGlyphs.find(codepoint);
    if (found != mGlyphs.end()) return found->second;
    Glyph glyph;
    Rasterise(codepoint, glyph);
    // Stored even when Rasterise failed, so a missing character is not tried again on each
    // request. References stay valid as the map grows, because std::unordered_map does not move
    // its elements on a rehash.
    return mGlyphs.emplace(codepoint, glyph).first->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) {
    TTF_Font* primary = mFonts->faces.front();
    // Only pairs within the primary font are kerned; a fallback character on either side gives 0.
    if (!TTF_GlyphIsProvided32(primary, left) || !TTF_GlyphIsProvided32(primary, right)) return 0.0f;
    return float(TTF_GetFontKerningSizeGlyphs32(primary, left, right)) / float(kRasterSize);
}

bool FontAtlas::Rasterise(char32_t codepoint, Glyph& glyph) {
    TTF_Font* face = nullptr;
    for (TTF_Font* candidate : mFonts->faces) {
        if (TTF_GlyphIsProvided32(candidate, codepoint)) {
            face = candidate;
            break;
        }
    }
    const float toEm = 1.0f / float(kRasterSize);
    if (face == nullptr) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_GlyphMetrics32(mFonts->faces.front(), 0, &minX, &maxX, &minY, &maxY, &advance);
        glyph.advance = float(advance) * toEm;
        return false;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    glyph.advance = float(advance) * toEm;

    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return false;
    // Fixes the layout so that alpha is the top byte, which the shift in inked() depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) return false;

    // The ink's bounding box; the surface's pen origin is at x = max(0, -minX), its baseline at the ascent.
    const auto* pixels = static_cast<const Uint32*>(rgba->pixels);
    // The pitch is in bytes and may include row padding, so it is turned into 32-bit steps and
    // used instead of the width.
    const int pitch = rgba->pitch / 4;
    auto inked = [&](int x, int y) { return (pixels[y * pitch + x] >> 24) >= 128; };
    // The box starts inverted; x1 still at -1 after the scan means that no pixel was inked.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (!inked(x, y)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        SDL_FreeSurface(rgba);
        return true;  // a blank: advance only
    }
    // The padded raster, even-sized so it halves exactly into atlas pixels.
    int rasterW = (x1 - x0 + 1) + 2 * kPad;
    int rasterH = (y1 - y0 + 1) + 2 * kPad;
    rasterW += rasterW % kOversample;
    rasterH += rasterH % kOversample;
    const int originX = x0 - kPad;  // surface coordinates of the raster's first pixel
    const int originY = y0 - kPad;
    std::vector<float> toInside(std::size_t(rasterW) * rasterH);
    std::vector<float> toOutside(toInside.size());
    for (int y = 0; y < rasterH; ++y) {
        for (int x = 0; x < rasterW; ++x) {
            int sx = originX + x, sy = originY + y;
            // The padding usually reaches beyond the surface, so the bounds are tested before
            // inked() reads a pixel.
            bool in = sx >= 0 && sy >= 0 && sx < rgba->w && sy < rgba->h && inked(sx, sy);
            toInside[y * rasterW + x] = in ? 0.0f : kInfinity;
            toOutside[y * rasterW + x] = in ? kInfinity : 0.0f;
        }
    }
    const int penX = std::max(0, -minX);
    const int baseline = TTF_FontAscent(face);
    // inked() reads this surface's memory and must not be called from here on.
    SDL_FreeSurface(rgba);
    DistanceTransform2D(toInside, rasterW, rasterH);
    DistanceTransform2D(toOutside, rasterW, rasterH);

    const int cellW = rasterW / kOversample;
    const int cellH = rasterH / kOversample;
    int atlasX = 0, atlasY = 0;
    // On a full page the glyph keeps the advance set above, so the text is still spaced correctly.
    if (!Allocate(cellW, cellH, atlasX, atlasY)) return false;
    auto signedDistance = [&](int x, int y) {
        std::size_t i = std::size_t(y) * rasterW + x;
        // Pixel centres sit half a pixel from the outline on either side of it.
        return toOutside[i] > 0.0f ? std::sqrt(toOutside[i]) - 0.5f : -(std::sqrt(toInside[i]) - 0.5f);
    };
    for (int y = 0; y < cellH; ++y) {
        for (int x = 0; x < cellW; ++x) {
            float sum = 0.0f;
            for (int oy = 0; oy < kOversample; ++oy) {
                for (int ox = 0; ox < kOversample; ++ox)
                    sum += signedDistance(x * kOversample + ox, y * kOversample + oy);
            }
            // One kOversample squared averages the samples, the third turns raster pixels into
            // atlas pixels: four samples of 8 sum to 32 and give 4, which is stored as 0.5 + 4 /
            // 16 = 0.75, or 191.
            float atlasDistance = sum / float(kOversample * kOversample * kOversample);
            float value = std::clamp(0.5f + atlasDistance / float(2 * kSpreadPixels), 0.0f, 1.0f);
            mPixels[std::size_t(atlasY + y) * kWidth + atlasX + x] =
                static_cast<unsigned char>(std::lround(value * 255.0f));
        }
    }
    ++mRevision;

    // With x0 = 2 and penX = 0 the raster starts at 2 - 16 = -14, so left is -14 / 128 em. Surface
    // rows run downwards, which is why top is the baseline minus originY.
    glyph.left = float(originX - penX) * toEm;
    glyph.top = float(baseline - originY) * toEm;
    glyph.right = glyph.left + float(rasterW) * toEm;
    glyph.bottom = glyph.top - float(rasterH) * toEm;
    glyph.atlasX = atlasX;
    glyph.atlasY = atlasY;
    glyph.atlasWidth = cellW;
    glyph.atlasHeight = cellH;
    glyph.visible = true;
    return true;
}

// Packs cells left to right on shelves, each as high as its tallest cell. The first cell of width
// 37 lands at x = 1 and the next at 39, leaving column 38 empty against filtering bleed.
bool FontAtlas::Allocate(int width, int height, int& x, int& y) {
    if (width + kGutter > kWidth) return false;
    if (mShelfX + width + kGutter > kWidth) {  // next shelf
        mShelfY += mShelfHeight;
        mShelfX = 0;
        mShelfHeight = 0;
    }
    while (mShelfY + height + kGutter > mHeight) {
        if (mHeight * 2 > kMaxHeight) {
            if (!mFullLogged) Log::Warning("[FontAtlas] the glyph page is full; further characters are not drawn");
            mFullLogged = true;
            return false;
        }
        mHeight *= 2;
        // The width is fixed, so growing appends rows and earlier cells keep their pixel
        // positions; their v coordinates change with the height.
        mPixels.resize(std::size_t(kWidth) * mHeight, 0);
    }
    x = mShelfX + kGutter;
    y = mShelfY + kGutter;
    mShelfX += width + kGutter;
    mShelfHeight = std::max(mShelfHeight, height + kGutter);
    return true;
}

char32_t FontAtlas::DecodeUtf8(std::string_view text, std::size_t& index) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // index must be below text.size(). At least this byte is consumed, so a decoding loop always
    // advances.
    unsigned char lead = byte(index++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return kReplacement;
    // Keeps the lead's payload bits: E2 82 AC starts as 2, becomes 130 and ends as 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call decodes it as a new start.
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80) return kReplacement;
        code = (code << 6) | (byte(index++) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80, values past the Unicode range and UTF-16 surrogates.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    return code;
}

}  // namespace engine::render
