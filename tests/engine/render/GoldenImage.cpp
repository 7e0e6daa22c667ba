/*
 * Counts pixels whose red, green or blue differs by more than the tolerance, each once by its
 * worst channel. The caller must check that sizes match, as only the shorter length is compared.
 */
#include "tests/engine/render/GoldenImage.h"

#include <algorithm>
#include <cstdlib>

namespace imagecompare {

Difference Compare(const engine::render::Image& a, const engine::render::Image& b, int maxChannelDifference) {
    Difference d;
    const std::size_t size = std::min(a.rgba.size(), b.rgba.size());
    for (std::size_t i = 0; i + 3 < size; i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        d.largest = std::max(d.largest, worst);
        if (worst > maxChannelDifference) ++d.differing;
    }
    return d;
}

}  // namespace imagecompare
