// The whole game is a function of its seed and its input: a fixed seed and a fixed script of shots
// give the same arena, score and state, frame for frame, on every run of this build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

// FNV-1a over the values that make up the end state.
class Hash {
public:
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            mValue ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
            mValue *= 0x100000001b3ull;
        }
    }
    // Positions to a tenth of a millimetre of world units: far finer than any gameplay difference.
    void Add(float v) { Add(static_cast<std::int64_t>(std::lround(static_cast<double>(v) * 10000.0))); }
    std::uint64_t Value() const { return mValue; }

private:
    std::uint64_t mValue = 0xcbf29ce484222325ull;
};

std::uint64_t PlayScript(unsigned long long seed, int frames) {
    HeadlessGame::Options options;
    options.seed = seed;
    HeadlessGame game(options);
    EXPECT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    const float aims[] = {0.0f, -120.0f, 150.0f, -60.0f, 200.0f, -200.0f, 90.0f};
    int shot = 0;
    while (game.Harness().FramesRun() < frames) {
        Block* waiting = gm.CurrentInitBlock();
        if (game.DismissTopPopup()) continue;
        if (waiting != nullptr && waiting->CanShoot() && !gm.IsFinish() && !gm.DisableTouch() &&
            game.Screens().ShowingPopups().empty()) {
            game.Shoot(aims[shot++ % 7], 3);
        } else {
            game.Step();
        }
    }
    Hash hash;
    hash.Add(static_cast<std::int64_t>(gm.Score()));
    hash.Add(static_cast<std::int64_t>(gm.HighestIndex()));
    hash.Add(static_cast<std::int64_t>(gm.ReviveTime()));
    hash.Add(static_cast<std::int64_t>(gm.IsFinish()));
    hash.Add(static_cast<std::int64_t>(gm.IsDanger()));
    hash.Add(static_cast<std::int64_t>(shot));
    for (const auto& block : gm.Blocks()) {
        hash.Add(static_cast<std::int64_t>(block->Index()));
        engine::Vector3 p = block->GetTransform().Position();
        hash.Add(p.x);
        hash.Add(p.y);
        hash.Add(p.z);
    }
    if (Block* waiting = gm.CurrentInitBlock()) hash.Add(static_cast<std::int64_t>(waiting->Index()));
    std::printf("seed %llu, %d frames: %d shots, %zu cubes, score %.0f, hash 0x%016llx\n", seed, frames, shot,
                gm.Blocks().size(), gm.Score(), static_cast<unsigned long long>(hash.Value()));
    return hash.Value();
}

TEST(Determinism, AFixedSeedAndScriptGiveTheStoredEndState) {
    // Recorded from this build of the game; a deliberate change of the rules, the layout or the screens'
    // flow changes it, and then it is recorded again (the test prints the new value).
    constexpr std::uint64_t kStored = 0x698f3a808e678eebull;
    const std::uint64_t first = PlayScript(7, 2000);
    EXPECT_EQ(PlayScript(7, 2000), first) << "two runs in one process";
    EXPECT_EQ(first, kStored);
}

}  // namespace
}  // namespace game
