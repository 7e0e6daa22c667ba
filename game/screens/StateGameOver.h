#pragma once
// The pop-up "GameOver", opened when the revive offer is declined. For now it shows the final and the
// best score and offers restart or home; its own issue adds the count-up and the interstitials.
#include "engine/core/Ref.h"
#include "game/screens/GameState.h"

namespace engine::ui {
class Text;
}

namespace game {

class StateGameOver : public GameState {
public:
    engine::Ref<engine::ui::Text> Score;
    engine::Ref<engine::ui::Text> Best;

    // Plays "game_over_cartoon", the base entry, then the final score and the best (raised when beaten).
    void OnEnter(bool isAnim) override;
    void OnRestartClicked();
    void OnHomeClicked();
};

}  // namespace game
