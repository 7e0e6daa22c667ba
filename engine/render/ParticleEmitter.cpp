/*
 * Runs a burst's clock and picks its seed. Enabling restarts both; the first Update then reseeds
 * from the current position, and updates add time until the duration is used up.
 */
#include "engine/render/ParticleEmitter.h"

#include <cstring>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

float ParticleEmitter::Progress() const {
    // Avoids dividing by zero: a burst without length counts as finished.
    if (duration <= 0.0f) return 1.0f;
    return Mathf::Clamp01(mElapsed / duration);
}

void ParticleEmitter::Restart() {
    mElapsed = 0.0f;
    mStartFrame = Time::FrameCount();
    mSeedSettled = false;
    Reseed();
}

void ParticleEmitter::Reseed() {
    const Vector3 p = GetTransform().Position();
    // Mixing between the coordinates makes their order matter, so swapping x and y gives another
    // seed.
    mSeed = Mix(Mix(Mix(Bits(p.x)) ^ Bits(p.y)) ^ Bits(p.z)) ^ Mix(static_cast<std::uint32_t>(mStartFrame) + 0x9E3779B9U);
}

void ParticleEmitter::OnEnable() { Restart(); }

void ParticleEmitter::Update() {
    if (!mSeedSettled) {
        Reseed();
        mSeedSettled = true;
    }
    if (!Playing()) return;
    mElapsed += realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
}

}  // namespace engine
