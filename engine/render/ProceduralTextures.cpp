#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"

namespace engine::render {

namespace {

using Shader = std::function<Color(float u, float v)>;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

Image Paint(int width, int height, const Shader& shader) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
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

float Smoothstep(float edge0, float edge1, float x) {
    const float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Color Hsv(float hue, float saturation, float value) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    auto channel = [&](float n) {
        const float k = std::fmod(n + h, 6.0f);
        return value - value * saturation * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

// Signed distance to a rounded rectangle centred on the origin with half sizes (hx, hy), corner radius r.
float RoundedBox(float x, float y, float hx, float hy, float r) {
    const float qx = std::fabs(x) - hx + r;
    const float qy = std::fabs(y) - hy + r;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// A cheap repeatable hash noise in 0..1 over integer lattice points, smoothly interpolated.
float Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393U + static_cast<std::uint32_t>(y) * 668265263U;
    h = (h ^ (h >> 13)) * 1274126177U;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float ValueNoise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    auto at = [period](int px, int py) { return Hash(((px % period) + period) % period, ((py % period) + period) % period); };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

Image ProceduralTextures::Rainbow() {
    return Paint(256, 64, [](float u, float v) {
        Color c = Hsv(u, 0.62f, 1.0f);
        // A glossy band across the upper part of each face and a gentle darkening towards the bottom.
        const float sheen = std::exp(-std::pow((v - 0.78f) / 0.09f, 2.0f)) * 0.35f;
        const float shade = 0.88f + 0.12f * v;
        c.r = c.r * shade + sheen;
        c.g = c.g * shade + sheen;
        c.b = c.b * shade + sheen;
        return c;
    });
}

Image ProceduralTextures::Boom() {
    return Paint(128, 128, [](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        // Embers: noise veins that glow brighter towards the middle of each face, and a hot rim at the edges.
        const float n = ValueNoise(u * 8.0f, v * 8.0f, 8) * 0.65f + ValueNoise(u * 16.0f, v * 16.0f, 16) * 0.35f;
        const float vein = 1.0f - Smoothstep(0.0f, 0.09f, std::fabs(n - 0.5f));
        const float centre = 1.0f - Smoothstep(0.0f, 0.9f, std::sqrt(x * x + y * y));
        const float rim = Smoothstep(0.78f, 0.98f, std::max(std::fabs(x), std::fabs(y)));
        const float glow = Mathf::Clamp01(vein * (0.45f + 0.55f * centre) + rim * 0.55f);
        return Color{1.0f, 0.42f + 0.38f * centre, 0.12f, glow};
    });
}

Image ProceduralTextures::Warning() {
    // Painted in the marker's 5.2 x 3 aspect, stored 256 x 128 like every arena texture: power-of-two sides.
    constexpr int kWidth = 256;
    constexpr int kHeight = 148;
    return Paint(kWidth, 128, [](float u, float v) {
        const float px = (u - 0.5f) * kWidth;
        const float py = (v - 0.5f) * kHeight;
        const float d = RoundedBox(px, py, kWidth * 0.5f - 4.0f, kHeight * 0.5f - 4.0f, 22.0f);
        const float inside = 1.0f - Smoothstep(-1.0f, 1.0f, d);
        const float frame = inside * Smoothstep(-9.0f, -7.0f, d);
        const float band = inside * (1.0f - frame) * Smoothstep(-26.0f, -24.0f, d);
        const float stripe = Smoothstep(0.45f, 0.55f, std::fabs(std::fmod((px + py) / 28.0f + 1000.0f, 1.0f) * 2.0f - 1.0f));
        const float fill = inside * 0.32f;
        const float alpha = std::max({fill, frame, band * (0.25f + 0.6f * stripe)});
        return Color{1.0f, 1.0f, 1.0f, alpha};
    });
}

Image ProceduralTextures::Director() {
    constexpr int kWidth = 128;  // one world unit
    constexpr int kHeight = 64;  // half a world unit
    return Paint(kWidth, kHeight, [](float u, float v) {
        const float x = (u - 0.5f) * kWidth;
        const float y = (v - 0.5f) * kHeight;
        const float r = std::sqrt(x * x + y * y);
        // A white dot in a dark soft ring: it reads on the light floor and on dark cubes alike.
        const float dot = 1.0f - Smoothstep(6.5f, 8.0f, r);
        const float ring = (1.0f - Smoothstep(7.5f, 13.0f, r)) * 0.55f;
        const float alpha = std::max(dot, ring);
        const float shade = alpha > 0.0f ? dot / alpha : 0.0f;
        const float grey = 0.18f + 0.82f * shade;
        return Color{grey, grey, grey + 0.03f * (1.0f - shade), alpha};
    });
}

Image ProceduralTextures::Shadow() {
    return Paint(64, 64, [](float u, float v) {
        const float x = std::fabs(u * 2.0f - 1.0f);
        const float y = std::fabs(v * 2.0f - 1.0f);
        const float d = std::pow(std::pow(x, 4.0f) + std::pow(y, 4.0f), 0.25f);
        // A plateau under the cube's footprint, then a long soft falloff that shows around it.
        return Color{0.0f, 0.0f, 0.0f, 1.0f - Smoothstep(0.3f, 1.0f, d)};
    });
}

namespace {

// One level of the particle atlas, each cell `cellTexels` wide (0: the last, 1 x 1 level).
Image ParticleLevel(int cellTexels) {
    // Widths in cell units (the cell spans -1..1): thin shapes no narrower than a texel and a half of this level.
    const float texel = cellTexels > 0 ? 2.0f / static_cast<float>(cellTexels) : 2.0f;
    const float armWidth = std::max(1.0f / 9.0f, texel * 1.5f);
    const float ringWidth = std::max(0.09f, texel * 1.5f);
    const int side = std::max(1, cellTexels * 2);
    return Paint(side, side, [armWidth, ringWidth](float u, float v) {
        const int cell = (u >= 0.5f ? 1 : 0) + (v >= 0.5f ? 2 : 0);
        const float x = std::fmod(u * 2.0f, 1.0f) * 2.0f - 1.0f;
        const float y = std::fmod(v * 2.0f, 1.0f) * 2.0f - 1.0f;
        const float r = std::sqrt(x * x + y * y);
        float a = 0.0f;
        switch (cell) {
            case ProceduralTextures::kGlow: a = std::pow(Mathf::Clamp01(1.0f - r), 2.2f); break;
            case ProceduralTextures::kStar: {
                const float arms = std::max(Mathf::Clamp01(1.0f - std::fabs(x) / armWidth) * Mathf::Clamp01(1.0f - std::fabs(y)),
                                            Mathf::Clamp01(1.0f - std::fabs(y) / armWidth) * Mathf::Clamp01(1.0f - std::fabs(x)));
                a = std::max(arms, std::pow(Mathf::Clamp01(1.0f - r * 2.2f), 1.5f));
                break;
            }
            case ProceduralTextures::kRing: a = std::exp(-std::pow((r - 0.78f) / ringWidth, 2.0f)); break;
            default: a = 1.0f - Smoothstep(-0.08f, 0.0f, RoundedBox(x, y, 0.72f, 0.44f, 0.18f)); break;
        }
        return Color{1.0f, 1.0f, 1.0f, a};
    });
}

}  // namespace

std::vector<Image> ProceduralTextures::ParticleLevels() {
    std::vector<Image> levels;
    for (int cell = 64; cell >= 1; cell /= 2) levels.push_back(ParticleLevel(cell));
    levels.push_back(ParticleLevel(0));
    return levels;
}

Image ProceduralTextures::SoftRect() {
    return Paint(32, 32, [](float u, float v) {
        const float d = std::max(std::fabs(u * 2.0f - 1.0f), std::fabs(v * 2.0f - 1.0f));
        return Color{1.0f, 1.0f, 1.0f, 1.0f - Smoothstep(0.8f, 1.0f, d)};
    });
}

}  // namespace engine::render
