/*
 * Paints images by calling a function at each texel, and supplies the ramps, colours, shapes and
 * noise from which such functions are built. Nothing is kept between calls, so equal inputs give
 * equal images.
 */
#include "engine/render/TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Mathf.h"

namespace engine::render {

namespace {

// Clamping first keeps the value within a byte; rounding takes 0.5 to 128, not 127.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// A cheap repeatable hash in 0..1 of an integer lattice point.
float Hash(int x, int y) {
    // Unsigned arithmetic, because its overflow wraps by definition where signed overflow would be
    // undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U;
    h = (h ^ (h >> 13)) * 1274126177U;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace

Image TexturePainter::Paint(int width, int height, const Shader& shader) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampled at texel centres: a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875.
            const Color c = shader((x + 0.5f) / width, (y + 0.5f) / height);
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    }
    return image;
}

float TexturePainter::Smoothstep(float edge0, float edge1, float x) {
    // The edges must differ, as their difference is the divisor.
    const float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Color TexturePainter::Hsv(float hue, float saturation, float value) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    // Each channel is the value minus a dip that depends on the hue. For hue 1/3, h is 2: red has
    // k = 1 and green k = 5, so red drops by the full saturation and green keeps the value.
    auto channel = [&](float n) {
        const float k = std::fmod(n + h, 6.0f);
        return value - value * saturation * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

// Negative inside. With half sizes 2 and radius 1, the point (3, 0) gives 2 + 0 - 1 = 1, and the
// centre gives 0 - 1 - 1 = -2.
float TexturePainter::RoundedBox(float x, float y, float hx, float hy, float r) {
    const float qx = std::fabs(x) - hx + r;
    const float qy = std::fabs(y) - hy + r;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float TexturePainter::ValueNoise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    auto at = [period](int px, int py) {
        // The second modulo brings negative points into range: with period 4, -1 becomes 3. Point
        // 4 becomes 0, so opposite edges of a tile meet. The period must be positive.
        return Hash(((px % period) + period) % period, ((py % period) + period) % period);
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace engine::render
