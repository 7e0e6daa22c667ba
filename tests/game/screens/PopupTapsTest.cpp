// Taps on a pop-up count only while it is fully shown: taps during its opening, its closing, or after
// its choice has been made are dropped.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "game/data/GameData.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

// A game in progress with one cube resting in the danger zone beside the lane: the warning starts as
// soon as play does and the revive offer opens 3.94 s later.
HeadlessGame::Options EndingGame() {
    HeadlessGame::SavedGame saved;
    saved.currentNumIndex = 0;
    saved.blocks = {{1.5f, 0.5f, -2.2f, 4}};
    HeadlessGame::Options options;
    options.savedGame = saved.Json();
    return options;
}

TEST(PopupTaps, ADoubleTapOnTheCoinReviveChargesOnceAndRevivesOnce) {
    HeadlessGame game(EndingGame());
    GameData::SetGem(1000);
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    ASSERT_TRUE(game.StepUntil([&] { return game.IsShowing("Continue") && !game.Screens().IsShieldOn(); }, 320));

    ASSERT_TRUE(game.TapButton("Continue", "CoinContinue"));
    game.Step(2);
    ASSERT_TRUE(game.TapButton("Continue", "CoinContinue"));
    ASSERT_TRUE(game.StepUntil([&] { return !gm.IsFinish(); }, 120));
    game.StepSeconds(1.0);

    EXPECT_EQ(GameData::GetGem(), 900);
    EXPECT_EQ(gm.ReviveTime(), 1);
    EXPECT_EQ(StateContinue::PriceFor(gm.ReviveTime()), 200);
}

// The offer opened at frame 0 takes 24 frames (0.4 s) to come in; a coin revive closes it 18 frames
// (0.3 s) after the tap and the close takes 24 more. A tap starting at frame f lands on frame f + 1.
TEST(PopupTaps, TheCoinReviveCountsOnlyATapWhileTheOfferIsFullyShown) {
    struct Row {
        std::vector<int> tapFrames;
        int charges;
    };
    const Row rows[] = {
        {{10}, 0},      // opening
        {{10, 30}, 1},  // the tap of the opening is dropped, the later one counts
        {{30}, 1},
        {{30, 32}, 1},  // the choice is made: the offer is on its way out
        {{30, 46}, 1},  // just before the close starts
        {{30, 60}, 1},  // closing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "first tap at frame " << row.tapFrames.front() << ", "
                                        << row.tapFrames.size() << " taps");
        HeadlessGame game;
        ASSERT_TRUE(game.PressPlay());
        GameData::SetGem(1000);
        game.Screens().LoadPopup("Continue", true);
        int frame = 0;
        for (int tap : row.tapFrames) {
            game.Step(tap - frame);
            frame = tap;
            game.TapButton("Continue", "CoinContinue");
            frame += 2;
        }
        game.StepSeconds(1.5);
        EXPECT_EQ(GameData::GetGem(), 1000 - 100 * row.charges);
        EXPECT_EQ(game.Game().ReviveTime(), row.charges);
    }
}

}  // namespace
}  // namespace game
