/*
 * Limits how often the rating is asked for, and passes the celebrated cube index on to the
 * compliment.
 */
#include "game/screens/StateRating.h"

#include "engine/store/PreferenceStore.h"
#include "game/data/TimeFromEventHelper.h"
#include "game/screens/StateManager.h"

namespace game {

bool StateRating::CanShowRating() {
    if (engine::PreferenceStore::Current().GetInt(kRatedKey, 0) == 1) return false;
    return TimeFromEventHelper::MeetConditionToExecuteNextEvent(key);
}

void StateRating::OnEnter(bool isAnim) {
    GameState::OnEnter(isAnim);
    // Recorded on opening, not on an answer, so a dismissed pop-up also counts.
    TimeFromEventHelper::OnEventExecute(key);
}

void StateRating::OnLaterClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadCompliment(Index, true);
}

}  // namespace game
