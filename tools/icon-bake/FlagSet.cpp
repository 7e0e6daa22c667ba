/*
 * Turns a folder of PNG files into small canvases appended to a list. Paths are collected and
 * sorted first, then each file is loaded, converted to 8-bit RGBA, averaged down in blocks of
 * kFactor by kFactor and stored under its file name without extension. A file that cannot be
 * loaded or converted is passed over and the rest go on.
 */
#include "tools/icon-bake/FlagSet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace iconbake {

bool FlagSet::Load(const std::string& folder, std::vector<NamedImage>& out) {
    namespace fs = std::filesystem;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the count check at the end reports it.
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // a stable page from run to run
    // The list may already hold other images, so success is judged by growth, not by size.
    std::size_t before = out.size();
    for (const fs::path& file : files) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            std::fprintf(stderr, "icon-bake: skipping %s: %s\n", file.c_str(), IMG_GetError());
            continue;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba == nullptr) continue;
        const int w = rgba->w / kFactor, h = rgba->h / kFactor;
        Canvas canvas(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Colour weighted by alpha, so transparent source pixels add no colour.
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < kFactor; ++sy) {
                    for (int sx = 0; sx < kFactor; ++sx) {
                        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + (y * kFactor + sy) * rgba->pitch +
                                         (x * kFactor + sx) * 4;
                        float pa = p[3] / 255.0f;
                        r += p[0] / 255.0f * pa;
                        g += p[1] / 255.0f * pa;
                        b += p[2] / 255.0f * pa;
                        a += pa;
                    }
                }
                const float n = float(kFactor * kFactor);
                // Colour is divided by the alpha sum, alpha by the pixel count: 8 opaque red and 8
                // clear pixels give r = 8 / 8 = 1 and a = 8 / 16 = 0.5.
                canvas.Set(x, y, a > 0.0f ? Rgba{r / a, g / a, b / a, a / n} : Rgba{0, 0, 0, 0});
            }
        }
        SDL_FreeSurface(rgba);
        out.push_back({file.stem().string(), std::move(canvas)});
    }
    if (out.size() == before) {
        std::fprintf(stderr, "icon-bake: no flag images in %s\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace iconbake
