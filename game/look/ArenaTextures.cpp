#include "game/look/ArenaTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/TexturePainter.h"

namespace game::look {

using engine::Color;
namespace Mathf = engine::Mathf;
using engine::render::Image;
using Painter = engine::render::TexturePainter;

Image ArenaTextures::Rainbow() {
    return Painter::Paint(256, 64, [](float u, float v) {
        Color c = Painter::Hsv(u, 0.62f, 1.0f);
        // A glossy band across the upper part of each face and a gentle darkening towards the bottom.
        const float sheen = std::exp(-std::pow((v - 0.78f) / 0.09f, 2.0f)) * 0.35f;
        const float shade = 0.88f + 0.12f * v;
        c.r = c.r * shade + sheen;
        c.g = c.g * shade + sheen;
        c.b = c.b * shade + sheen;
        return c;
    });
}

Image ArenaTextures::Boom() {
    return Painter::Paint(128, 128, [](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        // Embers: noise veins that glow brighter towards the middle of each face, and a hot rim at the edges.
        const float n =
            Painter::ValueNoise(u * 8.0f, v * 8.0f, 8) * 0.65f + Painter::ValueNoise(u * 16.0f, v * 16.0f, 16) * 0.35f;
        const float vein = 1.0f - Painter::Smoothstep(0.0f, 0.09f, std::fabs(n - 0.5f));
        const float centre = 1.0f - Painter::Smoothstep(0.0f, 0.9f, std::sqrt(x * x + y * y));
        const float rim = Painter::Smoothstep(0.78f, 0.98f, std::max(std::fabs(x), std::fabs(y)));
        const float glow = Mathf::Clamp01(vein * (0.45f + 0.55f * centre) + rim * 0.55f);
        return Color{1.0f, 0.42f + 0.38f * centre, 0.12f, glow};
    });
}

Image ArenaTextures::Warning() {
    // Painted in the marker's 5.2 x 3 aspect, stored 256 x 128 like every arena texture: power-of-two sides.
    constexpr int kWidth = 256;
    constexpr int kHeight = 148;
    return Painter::Paint(kWidth, 128, [](float u, float v) {
        const float px = (u - 0.5f) * kWidth;
        const float py = (v - 0.5f) * kHeight;
        const float d = Painter::RoundedBox(px, py, kWidth * 0.5f - 4.0f, kHeight * 0.5f - 4.0f, 22.0f);
        const float inside = 1.0f - Painter::Smoothstep(-1.0f, 1.0f, d);
        const float frame = inside * Painter::Smoothstep(-9.0f, -7.0f, d);
        const float band = inside * (1.0f - frame) * Painter::Smoothstep(-26.0f, -24.0f, d);
        const float diagonal = std::fabs(std::fmod((px + py) / 28.0f + 1000.0f, 1.0f) * 2.0f - 1.0f);
        const float stripe = Painter::Smoothstep(0.45f, 0.55f, diagonal);
        const float fill = inside * 0.32f;
        const float alpha = std::max({fill, frame, band * (0.25f + 0.6f * stripe)});
        return Color{1.0f, 1.0f, 1.0f, alpha};
    });
}

Image ArenaTextures::Director() {
    constexpr int kWidth = 128;  // one world unit
    constexpr int kHeight = 64;  // half a world unit
    return Painter::Paint(kWidth, kHeight, [](float u, float v) {
        const float x = (u - 0.5f) * kWidth;
        const float y = (v - 0.5f) * kHeight;
        const float r = std::sqrt(x * x + y * y);
        // A white dot in a dark soft ring: it reads on the light floor and on dark cubes alike.
        const float dot = 1.0f - Painter::Smoothstep(6.5f, 8.0f, r);
        const float ring = (1.0f - Painter::Smoothstep(7.5f, 13.0f, r)) * 0.55f;
        const float alpha = std::max(dot, ring);
        const float shade = alpha > 0.0f ? dot / alpha : 0.0f;
        const float grey = 0.18f + 0.82f * shade;
        return Color{grey, grey, grey + 0.03f * (1.0f - shade), alpha};
    });
}

Image ArenaTextures::Shadow() {
    return Painter::Paint(64, 64, [](float u, float v) {
        const float x = std::fabs(u * 2.0f - 1.0f);
        const float y = std::fabs(v * 2.0f - 1.0f);
        const float d = std::pow(std::pow(x, 4.0f) + std::pow(y, 4.0f), 0.25f);
        // A plateau under the cube's footprint, then a long soft falloff that shows around it.
        return Color{0.0f, 0.0f, 0.0f, 1.0f - Painter::Smoothstep(0.3f, 1.0f, d)};
    });
}

}  // namespace game::look
