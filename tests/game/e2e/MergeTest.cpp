// Merging and scoring: real shots into arenas restored from a saved game.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "game/analytics/TrackingManager.h"
#include "game/audio/AudioSystem.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"
#include "game/online/FirebaseServer.h"
#include "game/screens/StateCompliment.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateRating.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using Saved = HeadlessGame::SavedGame;

// The number of cubes in the arena with that index.
int CountIndex(GameManager& gm, int index) {
    // The conditional covers the whole && test, so an empty entry or another index adds 0.
    int n = 0;
    for (const auto& block : gm.Blocks()) n += block && block->Index() == index ? 1 : 0;
    return n;
}

TEST(Merge, AFourShotIntoARestingFourGivesOneEightAtTheirMeanRaisedByHalf) {
    Saved saved;
    saved.score = 10.0;
    saved.currentNumIndex = 1;
    saved.highestIndex = 10;
    saved.blocks = {{0.0f, 0.5f, 3.0f, 1}};
    HeadlessGame game(HeadlessGame::Options::From(saved));
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    ASSERT_EQ(gm.Blocks().size(), 1u);
    ASSERT_TRUE(game.WaitUntilArmed());
    ASSERT_EQ(gm.CurrentInitBlock()->Index(), 1);

    game.Shoot();
    ASSERT_TRUE(game.StepUntil([&] { return CountIndex(gm, 2) == 1; }, 60));
    // The frame of the merge: the new cube has not moved yet. Both cubes rested on the floor (y 0.5)
    // at x 0, face to face around z 2.5.
    ASSERT_EQ(gm.Blocks().size(), 1u);
    engine::Vector3 p = gm.Blocks()[0]->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 0.02f);
    EXPECT_NEAR(p.z, 2.5f, 0.2f);
    EXPECT_EQ(gm.Score(), 18.0);
    EXPECT_EQ(AudioSystem::RequestCount("combo00"), 1);
    EXPECT_EQ(AudioSystem::RequestCount("combo01"), 0);
    EXPECT_EQ(gm.ComboCount(), 1);
}

TEST(Merge, AChainPlaysRisingComboSoundsAndStaysOnTheLast) {
    // Each merge hops to the nearest equal cube further on: 4, 8, 16, 32, 64, 128 in a zigzag.
    Saved saved;
    saved.score = 10.0;
    saved.currentNumIndex = 1;
    saved.highestIndex = 10;
    saved.blocks = {{0.0f, 0.5f, 1.0f, 1},  {-1.6f, 0.5f, 3.0f, 2}, {1.6f, 0.5f, 4.5f, 3},
                    {-1.6f, 0.5f, 6.0f, 4}, {1.6f, 0.5f, 7.5f, 5},  {0.0f, 0.5f, 8.4f, 6}};
    HeadlessGame game(HeadlessGame::Options::From(saved));
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    GameManager& gm = game.Game();
    game.Shoot();
    ASSERT_TRUE(game.StepUntil([&] { return CountIndex(gm, 7) == 1; }, 60 * 10));
    EXPECT_EQ(gm.Blocks().size(), 1u);
    for (const char* sound : {"combo00", "combo01", "combo02", "combo03"}) {
        EXPECT_EQ(AudioSystem::RequestCount(sound), 1) << sound;
    }
    EXPECT_EQ(AudioSystem::RequestCount("combo04"), 2);
    EXPECT_EQ(gm.Score(), 10.0 + 8 + 16 + 32 + 64 + 128 + 256);
}

TEST(Merge, ANewHighestIsPostedAndFromIndexSevenOpensTheMilestonePopup) {
    struct Case {
        int index;  // of the two cubes that merge
        bool popup;
    };
    for (const Case c : {Case{5, false}, Case{6, true}}) {
        SCOPED_TRACE(testing::Message() << "merging two of index " << c.index);
        Saved saved;
        saved.currentNumIndex = c.index;
        saved.highestIndex = c.index;
        saved.blocks = {{0.0f, 0.5f, 3.0f, c.index}};
        HeadlessGame game(HeadlessGame::Options::From(saved));
        ASSERT_TRUE(game.PressPlay());
        ASSERT_TRUE(game.WaitUntilArmed());
        GameManager& gm = game.Game();
        game.Shoot();
        ASSERT_TRUE(game.StepUntil([&] { return CountIndex(gm, c.index + 1) == 1; }, 60));
        EXPECT_EQ(gm.HighestIndex(), c.index + 1);
        ASSERT_FALSE(FirebaseServer::I().PostsMade().empty());
        EXPECT_EQ(FirebaseServer::I().PostsMade().back(), c.index + 1);
        EXPECT_EQ(gm.DisableTouch(), c.popup);
        game.StepSeconds(0.5);
        // The first milestone of an install asks for a rating, which leads on to the compliment.
        EXPECT_EQ(game.IsShowing("Rating"), c.popup);
        EXPECT_EQ(engine::Time::TimeScale(), c.popup ? 0.0f : 1.0f);
        if (c.popup) {
            // Both milestone pop-ups carry the new highest cube: the rating hands it on to the compliment.
            auto* rating = dynamic_cast<StateRating*>(game.Screens().FindPopupByName("Rating"));
            ASSERT_NE(rating, nullptr);
            EXPECT_EQ(rating->Index, c.index + 1);
            ASSERT_TRUE(game.DismissTopPopup());
            ASSERT_TRUE(game.StepUntil([&] { return game.IsShowing("Compliment") && !game.IsShowing("Rating"); }, 60));
            auto* compliment = dynamic_cast<StateCompliment*>(game.Screens().FindPopupByName("Compliment"));
            ASSERT_NE(compliment, nullptr);
            EXPECT_EQ(compliment->Index, c.index + 1);
        }
    }
}

TEST(Merge, CreateBlockEventsAreSentOncePerInstall) {
    for (bool earlierGame : {false, true}) {
        SCOPED_TRACE(earlierGame ? "an earlier game made 512" : "first 512");
        Saved saved;
        saved.currentNumIndex = 7;
        saved.highestIndex = 7;
        saved.blocks = {{0.0f, 0.5f, 3.0f, 7}};
        HeadlessGame game(HeadlessGame::Options::From(saved));
        if (earlierGame) engine::PreferenceStore::Current().SetInt("match8", 1);
        ASSERT_TRUE(game.PressPlay());
        ASSERT_TRUE(game.WaitUntilArmed());
        game.Shoot();
        ASSERT_TRUE(game.StepUntil([&] { return CountIndex(game.Game(), 8) == 1; }, 60));
        EXPECT_EQ(TrackingManager::I().CountOf("createBlock8"), earlierGame ? 0 : 1);
        EXPECT_EQ(engine::PreferenceStore::Current().GetInt("match8", 0), 1);
    }
}

}  // namespace
}  // namespace game
