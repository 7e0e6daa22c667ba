#pragma once
// The pop-up "Compliment", opened when a merge reaches a new highest cube above the spawn window. For
// now it shows the new cube and pays the 15 coins of its decline button; its own issue adds the video
// reward and the interstitial. Closing it hands touch back to the arena and may move the spawn window
// (then "Terminate" opens).
#include "engine/core/Ref.h"
#include "game/screens/GameState.h"

namespace engine::ui {
class Button;
}

namespace game {

class BlockUI3D;

class StateCompliment : public GameState {
public:
    // The cube index to show (value 2^(Index + 1)); StateManager::LoadCompliment sets it as it opens.
    int Index = 0;
    // Coins paid by the decline button.
    static constexpr int COMPLIMENT_COIN = 15;

    // The cube preview, under a parent object shown while the pop-up shows.
    engine::Ref<game::BlockUI3D> BlockUI3D;
    engine::Ref<engine::ui::Button> VideoReward;

    void OnEnter(bool isAnim) override;
    // Hides the preview, the base exit, then touch back on for the arena.
    void OnExit(bool isAnim) override;
    void OnNoThanksClicked();
    // Opens "Terminate" when the new highest cube moves the spawn window.
    void DirectTo();
};

}  // namespace game
