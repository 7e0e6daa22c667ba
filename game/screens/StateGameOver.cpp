/*
 * Ends a run on screen: entering settles the final score against the stored best and fills both
 * labels, and the two buttons close this pop-up before they start a new game or open the home
 * screen.
 */
#include "game/screens/StateGameOver.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/foundation/ExtensionMethods.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"

namespace game {

namespace {

constexpr int kScoreTextOffset = 4;

}  // namespace

void StateGameOver::OnEnter(bool isAnim) {
    AudioSystem::playEffect("game_over_cartoon", 1.0f);
    GameState::OnEnter(isAnim);
    const double score = GameManager::I().Score();
    // Decided before the store below overwrites the old best, or the label could not tell. Strict:
    // with 500 stored, a final 500 shows "BEST: " and 501 "NEW BEST: ".
    const bool newBest = score > GameData::GetHighestScore();
    if (newBest) GameData::SetHighestScore(score);
    if (engine::ui::Text* label = Score.Get()) label->SetText(ExtensionMethods::ConvertToSmallText(score, kScoreTextOffset));
    if (engine::ui::Text* label = Best.Get()) {
        label->SetText(std::string(newBest ? "NEW BEST: " : "BEST: ") +
                       ExtensionMethods::ConvertToSmallText(GameData::GetHighestScore(), kScoreTextOffset));
    }
}

void StateGameOver::OnRestartClicked() {
    StateManager::I().ExitPopUp();
    GameManager::I().StartNewGame();
}

void StateGameOver::OnHomeClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadPopup("Home", true);
}

}  // namespace game
