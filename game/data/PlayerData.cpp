/*
 * Builds a full record in one call, moving the by-value save text into its field; arguments follow
 * the field order, and neighbouring numbers of the same type can be swapped without a compile
 * error.
 */
#include "game/data/PlayerData.h"

#include <utility>

namespace game {

PlayerData::PlayerData(double currentScore, double higestScore, int currentGameCount, std::string currentSaveGame,
                       int coinQuantity, int boomQuantity, int rainbowQuantity, int tournamentVersion,
                       int tournamentScore)
    : CurrentScore(currentScore),
      HigestScore(higestScore),
      CurrentGameCount(currentGameCount),
      CurrentSaveGame(std::move(currentSaveGame)),
      CoinQuantity(coinQuantity),
      BoomQuantity(boomQuantity),
      RainbowQuantity(rainbowQuantity),
      TournamentVersion(tournamentVersion),
      TournamentScore(tournamentScore) {}

}  // namespace game
