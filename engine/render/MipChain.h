#pragma once
// The mip chain of an RGBA image, made on the CPU (any thread): a software rasteriser's glGenerateMipmap cost
// about 30 ms a texture on first use, far longer than this. Each level is sampled bilinearly at its texel
// centres from the one above: the 2 x 2 average for even sizes, and no half-texel drift for odd ones (as
// glGenerateMipmap's blit does).
#include <vector>

#include "engine/render/Image.h"

namespace engine::render {

// `base` first, then each level half the one before (rounded down, at least 1), down to 1 x 1.
std::vector<Image> MipChain(Image base);

}  // namespace engine::render
