/*
 * Keeps the pause reasons as bits of one number; each change goes through Apply, which sets the
 * time scale from the whole set.
 */
#include "game/foundation/GamePause.h"

#include "engine/core/Time.h"

namespace game {

unsigned GamePause::sHeld = 0;

namespace {
unsigned Bit(PauseReason reason) { return static_cast<unsigned>(reason); }
}  // namespace

void GamePause::Hold(PauseReason reason) {
    sHeld |= Bit(reason);
    Apply();
}

void GamePause::Release(PauseReason reason) {
    // Popup|Ad (3) without Ad (2) leaves 1, so time stays stopped.
    sHeld &= ~Bit(reason);
    Apply();
}

bool GamePause::IsHeld(PauseReason reason) { return (sHeld & Bit(reason)) != 0; }

bool GamePause::IsPaused() { return sHeld != 0; }

void GamePause::Reset() {
    sHeld = 0;
    Apply();
}

void GamePause::Apply() { engine::Time::SetTimeScale(sHeld != 0 ? 0.0f : 1.0f); }

}  // namespace game
