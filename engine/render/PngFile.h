#pragma once
// PNG files of 8-bit RGBA images, for screenshots, the images tests compare against and the UI's icon page,
// through SDL2_image (libpng). Writes RGBA; reads any PNG libpng reads (grey, palette, RGB and 16-bit files are
// widened or narrowed to 8-bit RGBA). Failures are logged and answered with false or an empty image.
#include <string>

#include "engine/render/Image.h"

namespace engine::render {

class PngFile {
public:
    static bool Write(const std::string& path, const Image& image);
    static Image Read(const std::string& path);
};

}  // namespace engine::render
