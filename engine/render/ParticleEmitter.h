#pragma once
// A burst of particles, drawn by the renderer as camera-facing billboards around the object's position.
// Each time the object becomes active the burst plays from its start for `duration` seconds (game time,
// or real time when `realTime`), then stays spent until the object is enabled again. The particles follow
// from the burst's seed and its elapsed time alone; the seed follows from where the burst is and the frame it
// started on, so a repeated run (fixed seed, virtual clock) draws the same frames.
//
// `look` names one of the game's burst looks (MaterialTable::bursts), which draws the particles from the
// burst's seed, elapsed time, colour and size; an unknown look draws nothing.
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class ParticleEmitter : public Component {
public:
    std::string look;
    float duration = 0.7f;  // seconds
    bool realTime = false;
    Color color = Color::White();
    // World units: the burst's size (a cube is 1).
    float size = 1.0f;

    float Elapsed() const { return mElapsed; }
    // 0 at the start, 1 at the end.
    float Progress() const;
    bool Playing() const { return mElapsed < duration; }
    // Distinct per play: bursts at different places or frames do not look alike.
    std::uint32_t Seed() const { return mSeed; }
    // Starts the burst again (OnEnable does this).
    void Restart();

    void OnEnable() override;
    void Update() override;

private:
    void Reseed();

    float mElapsed = 0.0f;
    std::uint32_t mSeed = 0;
    long long mStartFrame = 0;
    // Pools place an effect after enabling it: the seed is taken again on the burst's first update.
    bool mSeedSettled = false;
};

}  // namespace engine
