#pragma once
// A pooled visual effect (merge flash, combo burst, impact puff, explosion). Each time it leaves the pool
// it plays from the start for `duration` seconds (game or real time) and then returns itself to the
// pool, unless whoever spawned it returned it first. The renderer reads Progress() to draw the effect;
// headless runs only keep the clock.
#include <string>

#include "engine/core/Component.h"

namespace game {

class PooledEffect : public engine::Component {
public:
    // Seconds the effect plays; longer than the spawner's own return where there is one, so the
    // effect only returns itself when nobody else does.
    float duration = 1.0f;
    // Real time: plays on while a pop-up holds the game's time scale at 0.
    bool realTime = false;
    // Which particle look the renderer plays ("Match", "Combo", "Impact", "Explosion").
    std::string look;

    float Elapsed() const { return mElapsed; }
    // 0 at the start, 1 at the end.
    float Progress() const;

    void OnEnable() override;
    void Update() override;

private:
    float mElapsed = 0.0f;
};

}  // namespace game
