#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/gameplay/BlockIndexController.h"

namespace game {
namespace {

// Every draw of the spawn odds: a draw above a threshold gives the step of that threshold.
TEST(BlockIndexController, ValidIndexWalksTheSixSharesFromTheWindowsBottom) {
    struct Case {
        float draw;
        int step;
    };
    const Case cases[] = {
        {1.0f, 0},         {0.7800001f, 0}, {0.78f, 1},         {0.5900001f, 1}, {0.59f, 2},
        {0.42f, 2},        {0.41999996f, 3}, {0.27f, 3},        {0.26999995f, 4}, {0.13f, 4},
        {0.12999995f, 5},  {0.0f, 5},
    };
    engine::Engine engine;
    BlockIndexController& window = BlockIndexController::I();
    for (int bot : {0, 3}) {
        window.SetBotLimit(bot);
        for (const Case& c : cases) {
            window.SetValueSource([&c] { return c.draw; });
            EXPECT_EQ(window.ValidIndex(), bot + c.step) << "draw " << c.draw << ", window from " << bot;
        }
    }
    window.SetValueSource(nullptr);
}

TEST(BlockIndexController, TheDefaultsAreTheWindowTwoToSixtyFourMovingAtIndex14) {
    engine::Engine engine;
    BlockIndexController& window = BlockIndexController::I();
    window.SetBotLimit(5);
    window.SetTopLimit(11);
    window.SetIndexToRemoveSmallBlock(19);
    window.ResetToDefaults();
    EXPECT_EQ(window.BotLimit(), 0);
    EXPECT_EQ(window.TopLimit(), 6);
    EXPECT_EQ(window.IndexToRemoveSmallBlock(), 14);
    // With the engine's own draws only the six values of the window come out.
    for (int i = 0; i < 500; ++i) {
        int index = window.ValidIndex();
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 5);
    }
}

}  // namespace
}  // namespace game
