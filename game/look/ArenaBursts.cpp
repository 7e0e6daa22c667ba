/*
 * Draws the arena's bursts from closed formulas of time: a burst function takes a BurstFrame and
 * writes its quads to the ParticleWriter, keeping no particle between calls. What sets one
 * particle apart comes from Spread and Rand, keyed by the seed and an index, so a particle keeps
 * its direction, speed and phase from frame to frame. Elapsed seconds drive most of the motion and
 * progress drives the large shapes' growth and fade. Sizes, distances and speeds carry the frame's
 * scale, so a burst grows as a whole.
 */
#include "game/look/ArenaBursts.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/ProceduralTextures.h"

namespace game::look {

using engine::Color;
using engine::Vector3;
using engine::render::BurstFrame;
using Cell = engine::render::ProceduralTextures;
using Writer = engine::render::ParticleWriter;

namespace {

constexpr float kGravity = 9.0f;  // world units/s², a little lighter than the cubes' for floaty sparks

void Match(Writer& q, const BurstFrame& f) {
    const std::uint32_t seed = f.seed;
    const float t = f.elapsed;
    const float p = f.progress;
    const Color tint = Writer::Lighten(f.color, 0.25f);
    const float s = f.scale;
    // A flash and a ring that spreads over the floor of the merge.
    q.Quad(f.position, s * (0.5f + 1.3f * Writer::Smooth01(p * 2.5f)), 0.0f, Cell::kGlow, Writer::Lighten(tint, 0.6f),
           (1.0f - Writer::Smooth01(p * 1.8f)) * 0.9f, true);
    // The ring's growth argument reaches 1 at p = 0.625 and its fade argument at about 0.71, so it
    // is still faintly visible when it stops spreading.
    q.Quad(f.position, s * (0.4f + 1.6f * Writer::Smooth01(p * 1.6f)), 0.0f, Cell::kRing, tint,
           (1.0f - Writer::Smooth01(p * 1.4f)) * 0.85f, true);
    for (int i = 0; i < 16; ++i) {
        const Vector3 dir = Writer::Spread(seed, i, 0.85f);
        const float speed = s * (3.0f + 2.5f * Writer::Rand(seed, i, 3));
        // Each spark has its own life in seconds, apart from the burst's progress. A Rand of 0.5
        // gives 0.6 s: at t = 0.3 the age is 0.5 and the spark is drawn at 0.7 of its first size.
        const float life = 0.45f + 0.3f * Writer::Rand(seed, i, 4);
        const float age = t / life;
        if (age >= 1.0f) continue;
        // Gravity is scaled like the speed, so a larger burst throws the same arcs, only larger.
        const Vector3 at = Writer::Ballistic(f.position, dir * speed, t, kGravity * s);
        const Color c = i % 3 == 0 ? Color::White() : tint;
        // The fade argument stays at or below 0 until age 1/6 and reaches 1 at age 1, so the spark
        // is gone just as the age test above starts to skip it.
        q.Quad(at, s * 0.16f * (1.0f - 0.6f * age), t * 6.0f + Writer::Rand(seed, i, 5) * 6.3f, Cell::kStar, c,
               1.0f - Writer::Smooth01(age * 1.2f - 0.2f), true);
    }
}

// Ignores the frame's colour: the ring, glow and stars are fixed pale golds and each confetti
// piece picks its own hue.
void Combo(Writer& q, const BurstFrame& f) {
    const std::uint32_t seed = f.seed;
    const float t = f.elapsed;
    const float p = f.progress;
    const float s = f.scale;
    q.Quad(f.position, s * (0.8f + 2.6f * Writer::Smooth01(p * 3.0f)), 0.0f, Cell::kRing, {1.0f, 0.93f, 0.6f, 1.0f},
           (1.0f - Writer::Smooth01(p * 2.2f)), true);
    q.Quad(f.position, s * (1.0f + 1.2f * Writer::Smooth01(p * 4.0f)), 0.0f, Cell::kGlow, {1.0f, 0.95f, 0.75f, 1.0f},
           (1.0f - Writer::Smooth01(p * 2.5f)) * 0.9f, true);
    // Shared by confetti and stars: full until p = 0.7, half at 0.85, nothing at 1.
    const float fade = 1.0f - Writer::Smooth01((p - 0.7f) / 0.3f);
    for (int i = 0; i < 44; ++i) {
        const Vector3 dir = Writer::Spread(seed, i, 0.6f);
        const float speed = s * (5.0f + 4.0f * Writer::Rand(seed, i, 3));
        // Confetti flutters: air drag slows it, so it rises fast and then drifts down.
        const float drag = 2.2f;
        // The integral of exp(-drag * t), which turns a starting speed into the distance covered
        // under drag without stepping frame by frame. It is 0 at t = 0, about 0.40 at t = 1, and
        // never passes 1 / drag, about 0.45.
        const float k = (1.0f - std::exp(-drag * t)) / drag;
        Vector3 at = f.position + dir * (speed * k);
        // The fall is added outside the drag, with a pull of 3 in place of kGravity: 1.5 units at
        // t = 1 for a scale of 1.
        at.y -= 0.5f * 3.0f * s * t * t;
        const Color c = Writer::Hue(Writer::Rand(seed, i, 6));
        const float flutter =
            std::fabs(std::cos(t * (6.0f + 6.0f * Writer::Rand(seed, i, 7)) + Writer::Rand(seed, i, 8) * 6.3f));
        // Flutter shrinks the whole quad to as little as 0.35 of its size, as if the piece turned
        // edge-on. Subtracting 0.5 from Rand lets pieces spin either way.
        q.Quad(at, s * 0.14f * (0.35f + 0.65f * flutter),
               t * 5.0f * (Writer::Rand(seed, i, 5) - 0.5f) + Writer::Rand(seed, i, 9) * 6.3f, Cell::kConfetti, c, fade,
               false);
    }
    for (int i = 0; i < 10; ++i) {
        // Indices from 100 up keep the stars' random values apart from those of the 44 confetti
        // pieces, which share the seed.
        const Vector3 dir = Writer::Spread(seed, 100 + i, 0.9f);
        const Vector3 at =
            f.position + dir * (s * (1.2f + 1.6f * Writer::Rand(seed, 100 + i, 3)) * Writer::Smooth01(p * 2.0f));
        const float twinkle = 0.5f + 0.5f * std::sin(t * 18.0f + Writer::Rand(seed, 100 + i, 4) * 6.3f);
        q.Quad(at, s * 0.22f * twinkle, 0.0f, Cell::kStar, {1.0f, 0.96f, 0.7f, 1.0f}, fade, true);
    }
}

void Impact(Writer& q, const BurstFrame& f) {
    const std::uint32_t seed = f.seed;
    const float t = f.elapsed;
    const float p = f.progress;
    const float s = f.scale;
    q.Quad(f.position, s * (0.25f + 0.5f * Writer::Smooth01(p * 3.0f)), 0.0f, Cell::kRing, Color::White(),
           (1.0f - Writer::Smooth01(p * 2.0f)) * 0.8f, true);
    for (int i = 0; i < 8; ++i) {
        const Vector3 dir = Writer::Spread(seed, i, 1.0f);
        // Puffs shoot out and settle: 45% of the way at t = 0.1 s, 95% at 0.5 s.
        const float travel = s * (0.35f + 0.35f * Writer::Rand(seed, i, 3)) * (1.0f - std::exp(-6.0f * t));
        const Vector3 at = f.position + dir * travel;
        q.Quad(at, s * (0.12f + 0.22f * Writer::Smooth01(p * 1.5f)), Writer::Rand(seed, i, 5) * 6.3f, Cell::kGlow,
               {1.0f, 1.0f, 1.0f, 1.0f}, (1.0f - Writer::Smooth01(p * 1.3f)) * 0.75f, false);
    }
}

void Explosion(Writer& q, const BurstFrame& f) {
    const std::uint32_t seed = f.seed;
    const float t = f.elapsed;
    const float p = f.progress;
    const float s = f.scale;
    // Smoke first: the fire and sparks are light drawn over it.
    for (int i = 0; i < 9; ++i) {
        // Smoke takes indices from 200 up, so it does not follow the sparks, which use 0 to 19.
        const Vector3 dir = Writer::Spread(seed, 200 + i, 0.9f);
        const Vector3 at =
            f.position + dir * (s * 0.9f * Writer::Smooth01(p * 2.0f)) + Vector3{0.0f, s * 0.8f * p, 0.0f};
        const float grey = 0.22f + 0.15f * Writer::Rand(seed, 200 + i, 4);
        // Alpha is a product of two ramps: smoke comes in over the first eighth of the burst,
        // behind the flash, and is gone by p = 0.87.
        q.Quad(at, s * (0.35f + 0.55f * Writer::Smooth01(p * 1.5f)), Writer::Rand(seed, 200 + i, 5) * 6.3f, Cell::kGlow,
               {grey, grey, grey + 0.03f, 1.0f},
               0.75f * Writer::Smooth01(p * 8.0f) * (1.0f - Writer::Smooth01(p * 1.15f)), false);
    }
    q.Quad(f.position, s * (0.6f + 1.4f * Writer::Smooth01(p * 3.5f)), 0.0f, Cell::kGlow, {1.0f, 0.62f, 0.22f, 1.0f},
           1.0f - Writer::Smooth01(p * 2.2f), true);
    // The pale core is smaller than the orange glow and fades sooner, at p = 0.33 against 0.45, so
    // the fire seems to cool.
    q.Quad(f.position, s * (0.3f + 0.8f * Writer::Smooth01(p * 4.0f)), 0.0f, Cell::kGlow, {1.0f, 0.95f, 0.7f, 1.0f},
           1.0f - Writer::Smooth01(p * 3.0f), true);
    q.Quad(f.position, s * (0.5f + 2.0f * Writer::Smooth01(p * 2.5f)), 0.0f, Cell::kRing, {1.0f, 0.55f, 0.2f, 1.0f},
           (1.0f - Writer::Smooth01(p * 2.0f)) * 0.7f, true);
    for (int i = 0; i < 20; ++i) {
        const Vector3 dir = Writer::Spread(seed, i, 1.0f);
        const float speed = s * (4.0f + 4.0f * Writer::Rand(seed, i, 3));
        const float life = 0.4f + 0.35f * Writer::Rand(seed, i, 4);
        const float age = t / life;
        if (age >= 1.0f) continue;
        const Vector3 at = Writer::Ballistic(f.position, dir * speed, t, kGravity * s);
        // The squared age keeps sparks bright for longer: alpha is still 0.75 at half their life.
        q.Quad(at, s * 0.12f * (1.0f - 0.5f * age), Writer::Rand(seed, i, 5) * 6.3f, Cell::kStar,
               {1.0f, 0.8f + 0.2f * Writer::Rand(seed, i, 6), 0.35f, 1.0f}, 1.0f - age * age, true);
    }
}

}  // namespace

// The names are lookup keys, so renaming one here means renaming it in the effect templates too.
engine::render::BurstLooks ArenaBursts::All() {
    return {{"Match", Match}, {"Combo", Combo}, {"Impact", Impact}, {"Explosion", Explosion}};
}

}  // namespace game::look
