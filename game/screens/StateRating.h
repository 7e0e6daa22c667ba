#pragma once
// The pop-up "Rating": asks for a rating at most once per UTC day, never again once the player has
// rated, and always hands over to the compliment. For now it records its "stateRating" event and has
// the later button; its own issue adds the store page.
#include "game/screens/GameState.h"

namespace game {

class StateRating : public GameState {
public:
    // The timed-event key recorded each time the pop-up opens.
    static constexpr const char* key = "stateRating";
    // The preference that holds 1 once the player has pressed Rate.
    static constexpr const char* kRatedKey = "rate";

    // False once rated; otherwise true when "stateRating" was never recorded or on an earlier UTC day.
    static bool CanShowRating();

    // The new highest cube the compliment after this pop-up shows; StateManager::LoadRating sets it.
    int Index = 0;

    void OnEnter(bool isAnim) override;
    void OnLaterClicked();
};

}  // namespace game
