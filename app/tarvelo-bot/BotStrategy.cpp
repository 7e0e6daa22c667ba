#include "app/tarvelo-bot/BotStrategy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"

namespace game {

namespace {

// The lanes a cube can be shot down, one cube wide, centre first so that a tie goes to the middle.
constexpr std::array<float, 5> kColumns{0.0f, -1.0f, 1.0f, -2.0f, 2.0f};
// A resting cube stands in a column when a cube shot down it would strike it: centres under one edge apart.
constexpr float kColumnReach = 1.0f;

// The column whose pile reaches least far back toward the launch line (an empty one reaches nowhere).
float LowestPile(const GameManager& gm) {
    float best = kColumns[0];
    float bestFront = 0.0f;
    bool first = true;
    for (float column : kColumns) {
        bool empty = true;
        float front = 0.0f;
        for (const auto& ref : gm.Blocks()) {
            const Block* block = ref.Get();
            if (block == nullptr || block->IsShooting()) continue;
            const engine::Vector3 p = block->GetTransform().Position();
            if (std::abs(p.x - column) >= kColumnReach) continue;
            front = empty ? p.z : std::min(front, p.z);
            empty = false;
        }
        if (empty) return column;
        if (first || front > bestFront) {
            best = column;
            bestFront = front;
            first = false;
        }
    }
    return best;
}

}  // namespace

bool ParseBotStrategy(std::string_view name, BotStrategy& strategy) {
    for (BotStrategy s : {BotStrategy::Random, BotStrategy::Straight, BotStrategy::Greedy}) {
        if (name == BotStrategyName(s)) {
            strategy = s;
            return true;
        }
    }
    return false;
}

const char* BotStrategyName(BotStrategy strategy) {
    switch (strategy) {
        case BotStrategy::Random: return "random";
        case BotStrategy::Straight: return "straight";
        case BotStrategy::Greedy: return "greedy";
    }
    return "";
}

float BotDice::Range(float lo, float hi) {
    mState += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = mState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
    return lo + (hi - lo) * unit;
}

float BotAimX(BotStrategy strategy, const GameManager& gm, const Block& waiting, BotDice& dice) {
    const engine::Vector3 from = waiting.GetTransform().Position();
    if (strategy == BotStrategy::Straight) return from.x;
    if (strategy == BotStrategy::Random) return dice.Range(-GameManager::kDragLimit, GameManager::kDragLimit);
    float nearest = 0.0f;
    bool found = false;
    float targetX = 0.0f;
    for (const auto& ref : gm.Blocks()) {
        const Block* block = ref.Get();
        if (block == nullptr || block->Index() != waiting.Index() || block->IsShooting()) continue;
        const engine::Vector3 p = block->GetTransform().Position();
        const float d = engine::Vector3::Distance(p, from);
        if (!found || d < nearest) {
            nearest = d;
            targetX = p.x;
            found = true;
        }
    }
    if (!found) targetX = LowestPile(gm);
    return std::clamp(targetX, -GameManager::kDragLimit, GameManager::kDragLimit);
}

}  // namespace game
