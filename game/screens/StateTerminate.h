#pragma once
// The pop-up "Terminate": announces that the spawn window moved up. It shows, in grey, the largest
// value being removed (2^botLimit) and, in red, the largest value that now spawns (2^topLimit); its
// confirm button closes it and removes every cube below the window. The back key cannot dismiss it.
#include "engine/core/Ref.h"
#include "game/screens/GameState.h"

namespace game {

class BlockUI3D;

class StateTerminate : public GameState {
public:
    // Cube previews, each under a parent object that the pop-up shows on entry and hides on exit.
    engine::Ref<BlockUI3D> GrayBlock;
    engine::Ref<BlockUI3D> RedBlock;

    void OnEnter(bool isAnim) override;
    // The base exit without animation, then both previews' parents hidden.
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;
    void OnContinueClick();
};

}  // namespace game
