#pragma once
// The bot's ear on the game: counts the revive offers and the boosters shot, as the game tells its
// screens, so the bot's table counts what the game did rather than what the bot tapped.
#include "game/gameplay/IGameListener.h"

namespace game {

class GameEventTally : public IGameListener {
public:
    void OnContinueOffered() override { ++revivesOffered; }
    void OnBoosterShot() override { ++boostersUsed; }

    int revivesOffered = 0;
    int boostersUsed = 0;
};

}  // namespace game
