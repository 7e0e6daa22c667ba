#pragma once
// How a burst look draws one frame of a burst: ParticleSystem calls the look's function (BurstLook) with where
// the burst is and how far it has played, and the function writes camera-facing quads through a
// ParticleWriter. A look must be a pure function of the frame it is given (seed, elapsed time): no state
// between frames, so any frame can be drawn on its own and replays match. The tools below (repeatable random
// numbers, spreads, throws, colour helpers) are what such functions are made of.
//
// Quads sample a cell of the particle atlas (ProceduralTextures::ParticleCell). Colours come out
// premultiplied by alpha; additive quads (flashes, sparks, fire) carry alpha 0, so one blend (one, one minus
// source alpha) draws both kinds.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshVertex.h"

namespace engine::render {

// One frame of a playing burst (ParticleEmitter).
struct BurstFrame {
    Vector3 position;    // world
    float scale = 1.0f;  // world units: the emitter's size times its object's largest scale
    std::uint32_t seed = 0;
    Color color;
    float elapsed = 0.0f;   // seconds since the burst started
    float progress = 0.0f;  // 0 at the start, 1 at the end
};

class ParticleWriter {
public:
    // `right` and `up` are the camera's world axes (unit length).
    ParticleWriter(Vector3 right, Vector3 up, std::vector<MeshInstance>& out) : mRight(right), mUp(up), mOut(out) {}

    // A quad of half size `halfSize` (world units) at `centre`, turned by `spin` radians in the screen plane,
    // showing atlas cell `cell`. `additive`: drawn as light. Nothing is written when it would not show.
    void Quad(Vector3 centre, float halfSize, float spin, int cell, Color color, float alpha, bool additive);
    int Count() const { return mCount; }

    // A repeatable number in [0, 1) for particle `index`, channel `channel` of the burst with `seed`.
    static float Rand(std::uint32_t seed, int index, int channel);
    // 0 below 0, 1 above 1, a smooth Hermite step between.
    static float Smooth01(float t);
    // A light, fairly saturated opaque colour of hue `h` (in turns; wraps).
    static Color Hue(float h);
    // `c` moved towards white by `amount` (0..1), alpha kept.
    static Color Lighten(Color c, float amount);
    // A direction on the upper half of the unit sphere, spread `spread` (0 straight up, 1 flat) from the vertical.
    static Vector3 Spread(std::uint32_t seed, int index, float spread);
    // Where something thrown from `origin` at `velocity` is after `t` seconds, falling with `gravity` (units/s²).
    static Vector3 Ballistic(Vector3 origin, Vector3 velocity, float t, float gravity);

private:
    Vector3 mRight;
    Vector3 mUp;
    std::vector<MeshInstance>& mOut;
    int mCount = 0;
};

// A burst look: writes the particles of one frame.
using BurstLook = std::function<void(ParticleWriter&, const BurstFrame&)>;
// Looks by the names ParticleEmitter::look gives them.
using BurstLooks = std::vector<std::pair<std::string, BurstLook>>;

}  // namespace engine::render
