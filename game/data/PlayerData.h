#pragma once
// The player's progress as the cloud keeps it (the "Data" record): a plain record whose fields are
// written as JSON members by name, in this order. "HigestScore" is spelled so on purpose: records
// already in the cloud carry that name.
#include <string>

#include "engine/json/Record.h"

namespace game {

struct PlayerData {
    double CurrentScore = 0.0;   // score of the saved game in progress
    double HigestScore = 0.0;    // best score ever
    int CurrentGameCount = 0;    // games started
    std::string CurrentSaveGame; // the saved game in progress as compact JSON, or empty
    int CoinQuantity = 0;
    int BoomQuantity = 0;
    int RainbowQuantity = 0;
    int TournamentVersion = -1;  // -1: no tournament joined
    int TournamentScore = 0;

    PlayerData() = default;
    PlayerData(double currentScore, double higestScore, int currentGameCount, std::string currentSaveGame,
               int coinQuantity, int boomQuantity, int rainbowQuantity, int tournamentVersion, int tournamentScore);
};

TV_JSON_RECORD(PlayerData, CurrentScore, HigestScore, CurrentGameCount, CurrentSaveGame, CoinQuantity, BoomQuantity,
               RainbowQuantity, TournamentVersion, TournamentScore)

}  // namespace game
