/*
 * Gives burst looks their quad output and their repeatable maths. Quad appends to the caller's
 * vector and counts what it wrote, while the static helpers depend on their arguments alone, which
 * keeps replays identical.
 */
#include "engine/render/ParticleWriter.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/QuadInstance.h"

namespace engine::render {

void ParticleWriter::Quad(Vector3 centre, float halfSize, float spin, int cell, Color color, float alpha,
                          bool additive) {
    // Tests the alpha passed in, before color.a is applied.
    if (alpha <= 0.004f || halfSize <= 0.0f) return;
    const float c = std::cos(spin) * halfSize;
    const float s = std::sin(spin) * halfSize;
    const Vector3 ax = mRight * c + mUp * s;
    const Vector3 ay = mUp * c - mRight * s;
    // Cell 3 gives u0 = 0.5 and v0 = 0.5, the last quarter of the atlas.
    const float u0 = (cell % 2) * 0.5f;
    const float v0 = (cell / 2) * 0.5f;
    const float a = Mathf::Clamp01(alpha * color.a);
    const Color premultiplied{color.r * a, color.g * a, color.b * a, additive ? 0.0f : a};
    mOut.push_back(QuadInstance(centre, ax, ay, u0, v0, u0 + 0.5f, v0 + 0.5f, premultiplied));
    ++mCount;
}

float ParticleWriter::Rand(std::uint32_t seed, int index, int channel) {
    std::uint32_t h =
        seed ^ (static_cast<std::uint32_t>(index) * 0x9E3779B1U) ^ (static_cast<std::uint32_t>(channel) * 0x85EBCA77U);
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float ParticleWriter::Smooth01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

Color ParticleWriter::Hue(float h) {
    // Hue 0 gives (1, 0.3, 0.3); no channel drops below 0.3.
    const float k = (h - std::floor(h)) * 6.0f;
    auto channel = [k](float n) {
        const float x = std::fmod(n + k, 6.0f);
        return 1.0f - 0.7f * std::fmax(0.0f, std::fmin(std::fmin(x, 4.0f - x), 1.0f));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

Color ParticleWriter::Lighten(Color c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

// Uses channels 1 and 2, so a look drawing those for the same index gets numbers tied to the
// direction.
Vector3 ParticleWriter::Spread(std::uint32_t seed, int index, float spread) {
    const float angle = Rand(seed, index, 1) * Mathf::PI * 2.0f;
    // Spread 1 tilts between 31.5 and 90 degrees.
    const float tilt = spread * (0.35f + 0.65f * Rand(seed, index, 2)) * Mathf::PI * 0.5f;
    return {std::sin(tilt) * std::cos(angle), std::cos(tilt), std::sin(tilt) * std::sin(angle)};
}

Vector3 ParticleWriter::Ballistic(Vector3 origin, Vector3 velocity, float t, float gravity) {
    return origin + velocity * t + Vector3{0.0f, -0.5f * gravity * t * t, 0.0f};
}

}  // namespace engine::render
