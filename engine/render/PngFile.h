#pragma once
// PNG files of 8-bit RGBA images, for screenshots and the images tests compare against. Writes RGBA,
// non-interlaced, each row filtered with the best of the five PNG filters; reads 8-bit RGB and RGBA,
// non-interlaced (what this writer and common tools produce). Failures are logged and answered with false
// or an empty image.
#include <string>

#include "engine/render/Image.h"

namespace engine::render {

class PngFile {
public:
    static bool Write(const std::string& path, const Image& image);
    static Image Read(const std::string& path);
};

}  // namespace engine::render
