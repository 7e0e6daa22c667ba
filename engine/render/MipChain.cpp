/*
 * Builds the levels one after another, each filtered from the level just above it, so the work
 * shrinks with every step. The result owns all the pixels, starting with the base, which is moved
 * in.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace engine::render {

namespace {

Image HalfSize(const Image& above) {
    const int width = above.width;
    const int height = above.height;
    Image below;
    below.width = std::max(1, width / 2);
    below.height = std::max(1, height / 2);
    below.rgba.assign(static_cast<std::size_t>(below.width) * below.height * 4, 0);
    for (int y = 0; y < below.height; ++y) {
        // Maps the centre of a target row to source rows. From 4 rows to 2, row 0 lands on 0.5 and
        // averages rows 0 and 1; from 5 to 2 it lands on 0.75.
        const float sy = std::max(0.0f, (y + 0.5f) * height / below.height - 0.5f);
        const int y0 = std::min(static_cast<int>(sy), height - 1);
        // The clamp repeats the last row, which a source one pixel high needs.
        const int y1 = std::min(y0 + 1, height - 1);
        const float fy = sy - y0;
        for (int x = 0; x < below.width; ++x) {
            const float sx = std::max(0.0f, (x + 0.5f) * width / below.width - 0.5f);
            const int x0 = std::min(static_cast<int>(sx), width - 1);
            const int x1 = std::min(x0 + 1, width - 1);
            const float fx = sx - x0;
            const std::uint8_t* p00 = above.Pixel(x0, y0);
            const std::uint8_t* p10 = above.Pixel(x1, y0);
            const std::uint8_t* p01 = above.Pixel(x0, y1);
            const std::uint8_t* p11 = above.Pixel(x1, y1);
            std::uint8_t* out = &below.rgba[(static_cast<std::size_t>(y) * below.width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                const float top = p00[c] + (p10[c] - p00[c]) * fx;
                const float bottom = p01[c] + (p11[c] - p01[c]) * fx;
                // Adding 0.5 rounds to nearest, since the cast truncates.
                out[c] = static_cast<std::uint8_t>(top + (bottom - top) * fy + 0.5f);
            }
        }
    }
    return below;
}

}  // namespace

std::vector<Image> MipChain(Image base) {
    std::vector<Image> levels;
    // An empty base gives an empty chain; callers must not expect a level 0.
    if (base.Empty()) return levels;
    // An 8 x 2 base gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1: a side that reaches 1 stays there.
    levels.push_back(std::move(base));
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(HalfSize(levels.back()));
    return levels;
}

}  // namespace engine::render
