/*
 * Moves images between memory and PNG files through SDL surfaces. Write wraps the caller's pixels
 * in a surface and saves it; Read loads a file, converts it to RGBA if needed and copies the rows
 * into a tightly packed Image. Surfaces are owned by a smart pointer, so each early return frees
 * them.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace engine::render {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

bool PngFile::Write(const std::string& path, const Image& image) {
    // The byte count must match the dimensions exactly, or SDL would read past the end of the
    // vector: a 2 x 2 image needs 16 bytes.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("[Renderer] no image to write to " + path);
        return false;
    }
    // A view of the pixels, not a copy: libpng reads the rows straight from the image.
    const Surface view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (view == nullptr || IMG_SavePNG(view.get(), path.c_str()) != 0) {
        Log::Error("[Renderer] cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

Image PngFile::Read(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (loaded == nullptr) {
        Log::Error("[Renderer] cannot read " + path + ": " + IMG_GetError());
        return {};
    }
    // libpng hands RGBA files over as RGBA already; anything else (RGB, grey, a palette) is widened here.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The conversion finishes before reset frees the old surface, so its source is still alive
        // while being read.
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (loaded == nullptr) {
            Log::Error("[Renderer] " + path + ": cannot convert to RGBA: " + SDL_GetError());
            return {};
        }
    }
    Image image;
    image.width = loaded->w;
    image.height = loaded->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    const auto* source = static_cast<const std::uint8_t*>(loaded->pixels);
    // Copied row by row because a surface's pitch may exceed width * 4, with padding that Image
    // has no place for.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.rgba[y * row], source + static_cast<std::size_t>(y) * loaded->pitch, row);
    }
    return image;
}

}  // namespace engine::render
