#pragma once
// How the bot aims the waiting cube. Each strategy stands for a kind of player:
//   - random: a careless player, who drags to a uniformly drawn spot across the lane and shoots as soon as
//     it can;
//   - straight: one who never aims and shoots each cube from wherever it waits;
//   - greedy: a careful one, who aims at the nearest resting cube of the same value, else at the lowest pile.
#include <cstdint>
#include <string_view>

namespace game {

class Block;
class GameManager;

enum class BotStrategy { Random, Straight, Greedy };

// False for a name that is not one of "random", "straight", "greedy".
bool ParseBotStrategy(std::string_view name, BotStrategy& strategy);
const char* BotStrategyName(BotStrategy strategy);

// The bot's own draws, from the run's seed, so a fixed seed plays the same games and the game's draws are
// not shifted by how often the bot aims. splitmix64: the same sequence on every standard library.
class BotDice {
public:
    explicit BotDice(std::uint64_t seed) : mState(seed) {}
    // A float in [lo, hi).
    float Range(float lo, float hi);

private:
    std::uint64_t mState;
};

// The x the waiting cube is dragged to, within the launcher's reach.
float BotAimX(BotStrategy strategy, const GameManager& gm, const Block& waiting, BotDice& dice);

}  // namespace game
