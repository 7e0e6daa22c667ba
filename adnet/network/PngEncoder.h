#pragma once
// PNG bytes of an 8-bit RGBA image, made in memory for the creatives the network serves (the engine's
// PNG files go through SDL, which a network has no business loading). zlib.h stays in the .cpp.
#include <cstdint>
#include <string>
#include <vector>

namespace adnet {

// `rgba` holds width × height × 4 bytes, rows top first. Empty when the sizes do not match.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace adnet
