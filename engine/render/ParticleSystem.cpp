/*
 * Rebuilds every particle from scratch each time from its emitter's seed, elapsed time and
 * progress, with no per-particle state kept between frames. Build picks a look by name; the look
 * works out positions, sizes and fades in closed form and hands them to one shared QuadWriter,
 * which appends billboards to the caller's list. Each particle is known by its index, and each
 * random property by its channel, so changing either number changes how a burst looks.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QuadInstance.h"

namespace engine::render {

namespace {

constexpr float kGravity = 9.0f;  // world units/s², a little lighter than the cubes' for floaty sparks

// A repeatable number in [0, 1) for particle `index`, channel `channel` of the burst with `seed`.
float Rand(std::uint32_t seed, int index, int channel) {
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(index) * 0x9E3779B1U) ^ (static_cast<std::uint32_t>(channel) * 0x85EBCA77U);
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    // The top 24 bits over 2^24 fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Smooth01(float t) {
    // The clamp lets callers pass scaled progress to finish early: Smooth01(p * 2.5) reaches 1 at
    // p = 0.4 and stays there.
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

Color Hue(float h) {
    // Wraps the hue, so 1.25 equals 0.25, and stretches it over the six sectors of the colour
    // wheel.
    const float k = (h - std::floor(h)) * 6.0f;
    auto channel = [k](float n) {
        const float x = std::fmod(n + k, 6.0f);
        // Channels run from 0.3 to 1, which keeps the colours pastel: hue 0 gives (1, 0.3, 0.3).
        return 1.0f - 0.7f * std::fmax(0.0f, std::fmin(std::fmin(x, 4.0f - x), 1.0f));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

Color Lighten(Color c, float amount) {
    // Moves each channel part of the way to white: 0.2 with amount 0.25 becomes 0.4. Alpha is
    // kept.
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

class QuadWriter {
public:
    QuadWriter(Vector3 right, Vector3 up, std::vector<MeshInstance>& out) : mRight(right), mUp(up), mOut(out) {}

    // A quad of half size `halfSize` (world units) at `centre`, turned by `spin` radians in the screen plane.
    // `additive`: drawn as light (alpha 0 after premultiplying).
    void Quad(Vector3 centre, float halfSize, float spin, int cell, Color color, float alpha, bool additive) {
        // Faded or shrunken particles add no quad and are not counted.
        if (alpha <= 0.004f || halfSize <= 0.0f) return;
        const float c = std::cos(spin) * halfSize;
        const float s = std::sin(spin) * halfSize;
        // Both axes are turned by the same angle, so they stay at right angles and have length
        // halfSize, given unit camera axes.
        const Vector3 ax = mRight * c + mUp * s;
        const Vector3 ay = mUp * c - mRight * s;
        // The sprite sheet is 2 x 2 cells; integer division picks the row, so cell 3 starts at
        // (0.5, 0.5).
        const float u0 = (cell % 2) * 0.5f;
        const float v0 = (cell / 2) * 0.5f;
        const float a = Mathf::Clamp01(alpha * color.a);
        // Under premultiplied blending, alpha 0 adds the colour without dimming what is behind it.
        const Color premultiplied{color.r * a, color.g * a, color.b * a, additive ? 0.0f : a};
        mOut.push_back(QuadInstance(centre, ax, ay, u0, v0, u0 + 0.5f, v0 + 0.5f, premultiplied));
        ++mCount;
    }
    int Count() const { return mCount; }

private:
    Vector3 mRight;
    Vector3 mUp;
    // A reference to the caller's list, which must outlive the writer.
    std::vector<MeshInstance>& mOut;
    int mCount = 0;
};

// A direction on the upper half of the unit sphere, spread `spread` (0 straight up, 1 flat) from the vertical.
Vector3 Burst(std::uint32_t seed, int i, float spread) {
    // Uses channels 1 and 2; the looks take 3 and up for their own values so that these do not
    // follow the direction.
    const float angle = Rand(seed, i, 1) * Mathf::PI * 2.0f;
    // Spread 1 tilts between 31.5 and 90 degrees, so the centre of the burst stays open.
    const float tilt = spread * (0.35f + 0.65f * Rand(seed, i, 2)) * Mathf::PI * 0.5f;
    return {std::sin(tilt) * std::cos(angle), std::cos(tilt), std::sin(tilt) * std::sin(angle)};
}

Vector3 Ballistic(Vector3 origin, Vector3 velocity, float t, float gravity) {
    // Solved directly from t, so frame rate does not change the path: with gravity 9, the drop
    // after 0.5 s is 1.125.
    return origin + velocity * t + Vector3{0.0f, -0.5f * gravity * t * t, 0.0f};
}

// Here and in the other looks t is in seconds and drives motion, while p runs 0 to 1 and drives
// the growth and fading of the burst as a whole. The flash is gone at p = 0.56 and the ring at
// 0.71.
void Match(QuadWriter& q, const EmitterDraw& e, float t, float p) {
    const std::uint32_t seed = e.emitter->Seed();
    const Color tint = Lighten(e.emitter->color, 0.25f);
    const float s = e.scale;
    // A flash and a ring that spreads over the floor of the merge.
    q.Quad(e.position, s * (0.5f + 1.3f * Smooth01(p * 2.5f)), 0.0f, ProceduralTextures::kGlow, Lighten(tint, 0.6f),
           (1.0f - Smooth01(p * 1.8f)) * 0.9f, true);
    q.Quad(e.position, s * (0.4f + 1.6f * Smooth01(p * 1.6f)), 0.0f, ProceduralTextures::kRing, tint,
           (1.0f - Smooth01(p * 1.4f)) * 0.85f, true);
    for (int i = 0; i < 16; ++i) {
        const Vector3 dir = Burst(seed, i, 0.85f);
        const float speed = s * (3.0f + 2.5f * Rand(seed, i, 3));
        const float life = 0.45f + 0.3f * Rand(seed, i, 4);
        const float age = t / life;
        // A spent spark is skipped but keeps its index, so the others do not change.
        if (age >= 1.0f) continue;
        // Speed and gravity both scale with s, so a larger burst keeps the same arc shape.
        const Vector3 at = Ballistic(e.position, dir * speed, t, kGravity * s);
        const Color c = i % 3 == 0 ? Color::White() : tint;
        // Brightness holds for the first sixth of the spark's life, then eases to 0 at its end.
        q.Quad(at, s * 0.16f * (1.0f - 0.6f * age), t * 6.0f + Rand(seed, i, 5) * 6.3f, ProceduralTextures::kStar, c,
               1.0f - Smooth01(age * 1.2f - 0.2f), true);
    }
}

void Combo(QuadWriter& q, const EmitterDraw& e, float t, float p) {
    const std::uint32_t seed = e.emitter->Seed();
    const float s = e.scale;
    q.Quad(e.position, s * (0.8f + 2.6f * Smooth01(p * 3.0f)), 0.0f, ProceduralTextures::kRing, {1.0f, 0.93f, 0.6f, 1.0f},
           (1.0f - Smooth01(p * 2.2f)), true);
    q.Quad(e.position, s * (1.0f + 1.2f * Smooth01(p * 4.0f)), 0.0f, ProceduralTextures::kGlow, {1.0f, 0.95f, 0.75f, 1.0f},
           (1.0f - Smooth01(p * 2.5f)) * 0.9f, true);
    // Full until p = 0.7, half at 0.85, gone at 1; confetti and stars share it.
    const float fade = 1.0f - Smooth01((p - 0.7f) / 0.3f);
    for (int i = 0; i < 44; ++i) {
        const Vector3 dir = Burst(seed, i, 0.6f);
        const float speed = s * (5.0f + 4.0f * Rand(seed, i, 3));
        // Confetti flutters: air drag slows it, so it rises fast and then drifts down.
        const float drag = 2.2f;
        // The integral of a speed that decays by drag. It levels off at 1 / 2.2, about 0.45, so a
        // piece launched at 9 covers at most about 4.1 units before the fall is added.
        const float k = (1.0f - std::exp(-drag * t)) / drag;
        Vector3 at = e.position + dir * (speed * k);
        at.y -= 0.5f * 3.0f * s * t * t;
        const Color c = Hue(Rand(seed, i, 6));
        // Swings between 0 and 1 to make the square grow and shrink as if it were tumbling.
        const float flutter = std::fabs(std::cos(t * (6.0f + 6.0f * Rand(seed, i, 7)) + Rand(seed, i, 8) * 6.3f));
        // Subtracting 0.5 lets pieces spin either way, up to 2.5 radians a second.
        q.Quad(at, s * 0.14f * (0.35f + 0.65f * flutter), t * 5.0f * (Rand(seed, i, 5) - 0.5f) + Rand(seed, i, 9) * 6.3f,
               ProceduralTextures::kConfetti, c, fade, false);
    }
    for (int i = 0; i < 10; ++i) {
        // Indices from 100 keep the stars' random numbers apart from those of the 44 confetti
        // pieces.
        const Vector3 dir = Burst(seed, 100 + i, 0.9f);
        const Vector3 at = e.position + dir * (s * (1.2f + 1.6f * Rand(seed, 100 + i, 3)) * Smooth01(p * 2.0f));
        // Runs from 0 to 1; at 0 the star has no size and the writer drops it.
        const float twinkle = 0.5f + 0.5f * std::sin(t * 18.0f + Rand(seed, 100 + i, 4) * 6.3f);
        q.Quad(at, s * 0.22f * twinkle, 0.0f, ProceduralTextures::kStar, {1.0f, 0.96f, 0.7f, 1.0f}, fade, true);
    }
}

void Impact(QuadWriter& q, const EmitterDraw& e, float t, float p) {
    const std::uint32_t seed = e.emitter->Seed();
    const float s = e.scale;
    q.Quad(e.position, s * (0.25f + 0.5f * Smooth01(p * 3.0f)), 0.0f, ProceduralTextures::kRing, Color::White(),
           (1.0f - Smooth01(p * 2.0f)) * 0.8f, true);
    for (int i = 0; i < 8; ++i) {
        const Vector3 dir = Burst(seed, i, 1.0f);
        // Fast at first, then settling: 45 percent of the distance is covered after 0.1 s, and the
        // full distance is approached but not passed.
        const float travel = s * (0.35f + 0.35f * Rand(seed, i, 3)) * (1.0f - std::exp(-6.0f * t));
        const Vector3 at = e.position + dir * travel;
        // Drawn with real alpha, not as light, so the puff covers what is behind it; it is gone at
        // p = 0.77.
        q.Quad(at, s * (0.12f + 0.22f * Smooth01(p * 1.5f)), Rand(seed, i, 5) * 6.3f, ProceduralTextures::kGlow,
               {1.0f, 1.0f, 1.0f, 1.0f}, (1.0f - Smooth01(p * 1.3f)) * 0.75f, false);
    }
}

void Explosion(QuadWriter& q, const EmitterDraw& e, float t, float p) {
    const std::uint32_t seed = e.emitter->Seed();
    const float s = e.scale;
    // Smoke first: the fire and sparks are light drawn over it.
    for (int i = 0; i < 9; ++i) {
        const Vector3 dir = Burst(seed, 200 + i, 0.9f);
        // Spreads outwards until p = 0.5, while the lift goes on for the whole burst.
        const Vector3 at = e.position + dir * (s * 0.9f * Smooth01(p * 2.0f)) + Vector3{0.0f, s * 0.8f * p, 0.0f};
        const float grey = 0.22f + 0.15f * Rand(seed, 200 + i, 4);
        // Two fades multiplied: the smoke comes in by p = 0.125 and is gone by about 0.87, after
        // the fire.
        q.Quad(at, s * (0.35f + 0.55f * Smooth01(p * 1.5f)), Rand(seed, 200 + i, 5) * 6.3f, ProceduralTextures::kGlow,
               {grey, grey, grey + 0.03f, 1.0f}, 0.75f * Smooth01(p * 8.0f) * (1.0f - Smooth01(p * 1.15f)), false);
    }
    q.Quad(e.position, s * (0.6f + 1.4f * Smooth01(p * 3.5f)), 0.0f, ProceduralTextures::kGlow, {1.0f, 0.62f, 0.22f, 1.0f},
           1.0f - Smooth01(p * 2.2f), true);
    // A smaller, paler core over the orange glow; it fades out by p = 0.33, the glow by 0.45, so
    // the fire seems to cool.
    q.Quad(e.position, s * (0.3f + 0.8f * Smooth01(p * 4.0f)), 0.0f, ProceduralTextures::kGlow, {1.0f, 0.95f, 0.7f, 1.0f},
           1.0f - Smooth01(p * 3.0f), true);
    q.Quad(e.position, s * (0.5f + 2.0f * Smooth01(p * 2.5f)), 0.0f, ProceduralTextures::kRing, {1.0f, 0.55f, 0.2f, 1.0f},
           (1.0f - Smooth01(p * 2.0f)) * 0.7f, true);
    for (int i = 0; i < 20; ++i) {
        const Vector3 dir = Burst(seed, i, 1.0f);
        const float speed = s * (4.0f + 4.0f * Rand(seed, i, 3));
        const float life = 0.4f + 0.35f * Rand(seed, i, 4);
        const float age = t / life;
        if (age >= 1.0f) continue;
        const Vector3 at = Ballistic(e.position, dir * speed, t, kGravity * s);
        // Stays bright for longer than a straight fade would: at half its life a spark still has
        // alpha 0.75.
        q.Quad(at, s * 0.12f * (1.0f - 0.5f * age), Rand(seed, i, 5) * 6.3f, ProceduralTextures::kStar,
               {1.0f, 0.8f + 0.2f * Rand(seed, i, 6), 0.35f, 1.0f}, 1.0f - age * age, true);
    }
}

}  // namespace

// Appends to out in emitter order, without sorting by depth. Emitter pointers must not be null.
int ParticleSystem::Build(const std::vector<EmitterDraw>& emitters, Vector3 cameraRight, Vector3 cameraUp,
                          std::vector<MeshInstance>& out) {
    QuadWriter writer(cameraRight, cameraUp, out);
    for (const EmitterDraw& e : emitters) {
        const std::string_view look = e.emitter->look;
        const float t = e.emitter->Elapsed();
        const float p = e.emitter->Progress();
        if (look == "Match") {
            Match(writer, e, t, p);
        } else if (look == "Combo") {
            Combo(writer, e, t, p);
        } else if (look == "Impact") {
            Impact(writer, e, t, p);
        } else if (look == "Explosion") {
            Explosion(writer, e, t, p);
        }
    }
    // Counts the quads added by this call, not those already in out.
    return writer.Count();
}

}  // namespace engine::render
