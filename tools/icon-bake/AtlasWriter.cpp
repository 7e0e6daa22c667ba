/*
 * Lays images out on a page and writes the page as a PNG with a manifest of positions. Write goes
 * over the images twice: first it only assigns places, because the page height must be known
 * before the surface is created, and then it bleeds colour into clear pixels, copies each image
 * with its border and prints its manifest line. Both passes use the same order, so places[i]
 * belongs to images[i].
 */
#include "tools/icon-bake/AtlasWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace iconbake {

namespace {

constexpr int kBorder = 1;  // repeated edge pixels around each image
constexpr int kGap = 1;     // transparent pixels between bordered images

// Gives transparent pixels the average colour of their inked neighbours, a few pixels deep.
Canvas BleedColour(const Canvas& source) {
    Canvas out = source;
    for (int pass = 0; pass < 4; ++pass) {
        // Reads go to out and writes to next, so colour spreads at most one pixel per pass, four
        // in all, and the result does not depend on scan order.
        Canvas next = out;
        for (int y = 0; y < out.Height(); ++y) {
            for (int x = 0; x < out.Width(); ++x) {
                if (out.At(x, y).a > 0.0f) continue;
                float r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= out.Width() || ny >= out.Height()) continue;
                        Rgba p = out.At(nx, ny);
                        // A neighbour counts if it has ink or got colour in an earlier pass; clear
                        // black pixels would darken the average.
                        if (p.a <= 0.0f && !(p.r > 0.0f || p.g > 0.0f || p.b > 0.0f)) continue;
                        r += p.r;
                        g += p.g;
                        b += p.b;
                        n += 1.0f;
                    }
                }
                if (n > 0.0f) next.Set(x, y, Rgba{r / n, g / n, b / n, 0.0f});
            }
        }
        out = std::move(next);
    }
    return out;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool AtlasWriter::Write(const std::vector<NamedImage>& images, int pageWidth, const std::string& pngPath,
                        const std::string& manifestPath) {
    struct Placed {
        int x, y;
    };
    std::vector<Placed> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const NamedImage& image : images) {
        int w = image.image.Width() + 2 * kBorder + kGap, h = image.image.Height() + 2 * kBorder + kGap;
        // An image of width 128 takes 131 pixels here, so a 1024 page holds seven in a row (917)
        // and the eighth (1048) starts a new one.
        if (x + w > pageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // The stored corner is that of the image itself, inside its border, as the manifest needs
        // it.
        places.push_back({x + kBorder, y + kBorder});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    const int pageHeight = y + rowHeight;
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageWidth, pageHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (page == nullptr) return false;
    // The gaps are not written later, so they are transparent because of this fill.
    SDL_memset(page->pixels, 0, std::size_t(page->pitch) * pageHeight);
    std::FILE* manifest = std::fopen(manifestPath.c_str(), "w");
    if (manifest == nullptr) {
        std::fprintf(stderr, "icon-bake: cannot write %s\n", manifestPath.c_str());
        SDL_FreeSurface(page);
        return false;
    }
    std::fprintf(manifest, "page %d %d\n", pageWidth, pageHeight);
    for (std::size_t i = 0; i < images.size(); ++i) {
        Canvas image = BleedColour(images[i].image);
        const int w = image.Width(), h = image.Height();
        for (int py = -kBorder; py < h + kBorder; ++py) {
            for (int px = -kBorder; px < w + kBorder; ++px) {
                // Clamping repeats the edge: px = -1 reads column 0 and px = w reads column w - 1.
                Rgba p = image.At(std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1));
                Uint8* dst =
                    static_cast<Uint8*>(page->pixels) + (places[i].y + py) * page->pitch + (places[i].x + px) * 4;
                dst[0] = ToByte(p.r);
                dst[1] = ToByte(p.g);
                dst[2] = ToByte(p.b);
                dst[3] = ToByte(p.a);
            }
        }
        std::fprintf(manifest, "%s %d %d %d %d\n", images[i].name.c_str(), places[i].x, places[i].y, w, h);
    }
    std::fclose(manifest);
    bool saved = IMG_SavePNG(page, pngPath.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "icon-bake: cannot write %s: %s\n", pngPath.c_str(), IMG_GetError());
    SDL_FreeSurface(page);
    return saved;
}

}  // namespace iconbake
