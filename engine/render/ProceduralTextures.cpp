/*
 * Paints the renderer's built-in textures by evaluating a formula at each texel. ParticleLevels
 * calls ParticleLevel once per mip size, and the shapes widen as the cells shrink; SoftRect is a
 * single image.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/TexturePainter.h"

namespace engine::render {

namespace {

using Painter = TexturePainter;

// One level of the particle atlas, each cell `cellTexels` wide (0: the last, 1 x 1 level).
Image ParticleLevel(int cellTexels) {
    // Widths in cell units (the cell spans -1..1): thin shapes no narrower than a texel and a half of this level.
    const float texel = cellTexels > 0 ? 2.0f / static_cast<float>(cellTexels) : 2.0f;
    // With 64 texels a cell the arm keeps its 1/9; with 8, a texel is 0.25 and the arm widens to
    // 0.375.
    const float armWidth = std::max(1.0f / 9.0f, texel * 1.5f);
    const float ringWidth = std::max(0.09f, texel * 1.5f);
    const int side = std::max(1, cellTexels * 2);
    return Painter::Paint(side, side, [armWidth, ringWidth](float u, float v) {
        const int cell = (u >= 0.5f ? 1 : 0) + (v >= 0.5f ? 2 : 0);
        // Maps each cell to -1..1 about its own centre: u = 0.75 gives x = 0, the middle of the
        // right-hand cells.
        const float x = std::fmod(u * 2.0f, 1.0f) * 2.0f - 1.0f;
        const float y = std::fmod(v * 2.0f, 1.0f) * 2.0f - 1.0f;
        const float r = std::sqrt(x * x + y * y);
        float a = 0.0f;
        switch (cell) {
            case ProceduralTextures::kGlow: a = std::pow(Mathf::Clamp01(1.0f - r), 2.2f); break;
            case ProceduralTextures::kStar: {
                const float arms = std::max(Mathf::Clamp01(1.0f - std::fabs(x) / armWidth) * Mathf::Clamp01(1.0f - std::fabs(y)),
                                            Mathf::Clamp01(1.0f - std::fabs(y) / armWidth) * Mathf::Clamp01(1.0f - std::fabs(x)));
                // The round core fades out at r = 1 / 2.2, about 0.45, leaving only the arms
                // beyond.
                a = std::max(arms, std::pow(Mathf::Clamp01(1.0f - r * 2.2f), 1.5f));
                break;
            }
            case ProceduralTextures::kRing: a = std::exp(-std::pow((r - 0.78f) / ringWidth, 2.0f)); break;
            default:
                a = 1.0f - Painter::Smoothstep(-0.08f, 0.0f, Painter::RoundedBox(x, y, 0.72f, 0.44f, 0.18f));
                break;
        }
        // White even where alpha is 0, so filtering does not darken the edges.
        return Color{1.0f, 1.0f, 1.0f, a};
    });
}

}  // namespace

std::vector<Image> ProceduralTextures::ParticleLevels() {
    std::vector<Image> levels;
    // Cells of 64 down to 1 give sides 128 to 2; the extra call with 0 adds the 1 x 1 level.
    for (int cell = 64; cell >= 1; cell /= 2) levels.push_back(ParticleLevel(cell));
    levels.push_back(ParticleLevel(0));
    return levels;
}

Image ProceduralTextures::SoftRect() {
    return Painter::Paint(32, 32, [](float u, float v) {
        // The larger of the two axis distances, 0 at the centre and 1 at the border, so the fade
        // follows a square outline.
        const float d = std::max(std::fabs(u * 2.0f - 1.0f), std::fabs(v * 2.0f - 1.0f));
        return Color{1.0f, 1.0f, 1.0f, 1.0f - Painter::Smoothstep(0.8f, 1.0f, d)};
    });
}

}  // namespace engine::render
