/*
 * Drives the revive offer, the two booster shops, the notice of removed cubes and the rating
 * prompt in the real game scene, checking what each shows, charges and opens next. A test closes
 * the home screen, sets coins, ads or limits, opens a pop-up by name, then calls its click
 * handlers directly or taps it. Opening and closing run on real time while the game's time is held
 * at 0, so the waits between checks are part of what is tested. Coins, boosters and revive counts
 * live in shared game state, which the fixture starts afresh for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateRating.h"
#include "game/screens/StateShopBoom.h"
#include "game/screens/StateShopRainbow.h"
#include "game/screens/StateTerminate.h"
#include "tests/game/screens/ScreensFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PopupsTest : public ScreensTest {
protected:
    StateContinue& Offer() { return *Manager().StateContinue; }
    // Waits out the 0.4 s entry, because a tap that lands while the offer is still coming in is
    // dropped.
    void OpenOffer() {
        Manager().LoadPopup("Continue", true);
        StepSeconds(0.4);
    }
    static int RevivesUsed() { return GameManager::I().ReviveTime(); }
};

// The price follows the number of revives already used, so each round must end in a revive for the
// next row to hold: none used gives 100, one gives 200, and from the fourth offer on it stays at
// 1000.
TEST_F(PopupsTest, ContinuePriceRisesWithEveryReviveAndSwitchesLayoutFromTheFourthOffer) {
    StartAndCloseHome();
    struct Row {
        int price;
        bool firstLayout;
    };
    const Row rows[] = {{100, true}, {200, true}, {500, true}, {1000, false}, {1000, false}};
    for (const Row& row : rows) {
        OpenOffer();
        StateContinue& offer = Offer();
        EXPECT_EQ(offer.Price(), row.price);
        // Both layouts carry the price, whichever of them is showing.
        EXPECT_EQ(TextOf(offer.Price01), std::to_string(row.price));
        EXPECT_EQ(TextOf(offer.Price02), std::to_string(row.price));
        EXPECT_EQ(Shown(offer.Part01.Get()), row.firstLayout);
        EXPECT_EQ(Shown(offer.Part02.Get()), !row.firstLayout);
        EXPECT_EQ(engine::ui::RectTransform::Of(*offer.MyPanel)->SizeDelta(),
                  row.firstLayout ? offer.FullSize : offer.NotFullSize);
        Manager().ExitPopUp();
        StepSeconds(0.4);
        // Closing the offer does not count as a revive; this call does, and it moves the next
        // offer to the next price.
        GameManager::I().OnContinue();
    }
    // One request for each of the five openings; the fixture clears the requests before the test.
    EXPECT_EQ(AudioSystem::RequestCount("game_over_cartoon"), 5);
}

// The balance drops from 150 to 50 within the tap, while the label takes time to count down. The
// close starts 0.3 s after the tap and takes 0.4 s, so at 0.7 s the offer is gone but the revive
// is still pending, and by 0.8 s it has happened.
TEST_F(PopupsTest, CoinReviveSpendsThePriceAtOnceThenClosesAndRevivesOnRealTime) {
    StartAndCloseHome();
    GameData::SetGem(150);
    OpenOffer();
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);

    TapOn("Continue", "CoinContinue");
    EXPECT_EQ(GameData::GetGem(), 50);
    EXPECT_EQ(AudioSystem::RequestCount("coin_use"), 1);
    StepSeconds(0.1);
    const int shown = std::stoi(TextOf(Offer().CoinValue));
    EXPECT_LT(shown, 150);
    EXPECT_GT(shown, 50);

    StepSeconds(0.6);
    EXPECT_EQ(TextOf(Offer().CoinValue), "50");
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_EQ(RevivesUsed(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(RevivesUsed(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(TextOf(Hud().CoinValue), "50");
}

TEST_F(PopupsTest, TooFewCoinsOpenTheShopOverTheOffer) {
    StartAndCloseHome();
    GameData::SetGem(99);
    OpenOffer();
    Offer().OnCoinContinueClicked();
    EXPECT_THAT(Showing(), ElementsAre("Continue", "Shop"));
    EXPECT_EQ(GameData::GetGem(), 99);
    // Long enough for a revive wrongly scheduled by the click to show up.
    StepSeconds(2.0);
    EXPECT_EQ(RevivesUsed(), 0);
}

TEST_F(PopupsTest, VideoReviveNeedsAnAvailableVideoThatGrantsItsReward) {
    StartAndCloseHome();
    AdsManager& ads = AdsManager::I();
    OpenOffer();
    EXPECT_FALSE(Offer().Reward->Interactable());

    // Of the three values, the second makes a video available and the third decides whether
    // watching it grants the reward. The button follows availability on the next frame, hence the
    // step.
    ads.SetScript({false, true, false});
    Step();
    EXPECT_TRUE(Offer().Reward->Interactable());
    Offer().OnVideoContinueClicked();
    StepSeconds(1.0);
    EXPECT_THAT(Showing(), ElementsAre("Continue"));
    EXPECT_EQ(RevivesUsed(), 0);

    ads.SetScript({false, true, true});
    Offer().OnVideoContinueClicked();
    ASSERT_FALSE(ads.Requests().empty());
    EXPECT_EQ(ads.Requests().back().kind, "RewardedVideo");
    EXPECT_EQ(ads.Requests().back().reason, "playOn");
    // No coin countdown comes first here, so the offer is gone after 0.45 s, and the revive
    // follows within another 0.1 s.
    StepSeconds(0.45);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_EQ(RevivesUsed(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(RevivesUsed(), 1);
}

TEST_F(PopupsTest, DecliningTheOfferLeadsToGameOver) {
    StartAndCloseHome();
    OpenOffer();
    Offer().OnNothanksClicked();
    StepSeconds(0.5);
    EXPECT_THAT(Showing(), ElementsAre("GameOver"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

// The booster count is a getter, not a number, so a test can read it before and after a purchase.
struct ShopCase {
    const char* name;
    int price;
    int (*count)();
};

class BoosterShopTest : public PopupsTest, public ::testing::WithParamInterface<ShopCase> {
protected:
    // The cast is unchecked: every case's name must belong to a pop-up derived from
    // StateShopBooster.
    StateShopBooster& Shop() { return *static_cast<StateShopBooster*>(Popup(GetParam().name)); }
    // Any name other than "ShopBoom" falls through to the rainbow shop, so a third shop needs its
    // own branch here and where the HUD count is picked below.
    engine::SceneObject* Camera() {
        if (std::string(GetParam().name) == "ShopBoom") return Manager().StateShopBoom->CameraBoom.Get();
        return Manager().StateShopRainbow->CameraRainbow.Get();
    }
};

// Holding exactly the price is the boundary that must still buy. Coins and boosters change within
// the click, and the shield goes up at once and stays until the shop has closed.
TEST_P(BoosterShopTest, ExactPriceBuysThreeAndClosesWithTheHudRefreshed) {
    StartAndCloseHome();
    const int before = GetParam().count();
    GameData::SetGem(GetParam().price);
    Manager().LoadPopup(GetParam().name, true);
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(Camera()));
    EXPECT_EQ(TextOf(Shop().CoinValue), std::to_string(GetParam().price));

    Shop().OnBuyClicked();
    EXPECT_EQ(GetParam().count(), before + 3);
    EXPECT_EQ(GameData::GetGem(), 0);
    EXPECT_TRUE(Manager().IsShieldOn());
    StepSeconds(0.35);
    EXPECT_EQ(TextOf(Shop().CoinValue), "0");
    StepSeconds(0.5);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_FALSE(Shown(Camera()));
    EXPECT_FALSE(Manager().IsShieldOn());
    const engine::Ref<engine::ui::Text>& hudCount =
        std::string(GetParam().name) == "ShopBoom" ? Hud().BoomQuantity : Hud().RainbowQuantity;
    EXPECT_EQ(TextOf(hudCount), std::to_string(before + 3));
}

TEST_P(BoosterShopTest, OneCoinShortOpensTheCoinShopAndBuysNothing) {
    StartAndCloseHome();
    const int before = GetParam().count();
    GameData::SetGem(GetParam().price - 1);
    Manager().LoadPopup(GetParam().name, true);
    StepSeconds(0.4);
    Shop().OnBuyClicked();
    EXPECT_THAT(Showing(), ElementsAre(GetParam().name, "Shop"));
    EXPECT_EQ(GetParam().count(), before);
    EXPECT_EQ(GameData::GetGem(), GetParam().price - 1);
}

// Prices come from the shops' own constants, so a new price needs no change here. The shop's name
// becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Shops, BoosterShopTest,
                         ::testing::Values(ShopCase{"ShopBoom", StateShopBoom::BoomPrice, &GameData::GetBoosterBoom},
                                           ShopCase{"ShopRainbow", StateShopRainbow::RainbowPrice,
                                                    &GameData::GetBoosterRainbow}),
                         [](const ::testing::TestParamInfo<ShopCase>& row) { return std::string(row.param.name); });

TEST_F(PopupsTest, TerminateShowsTheRemovedAndTheTopValueInTheirCubeColours) {
    StartAndCloseHome();
    const std::vector<BlockColor>& colors = GameManager::I().BlockColors;
    // Keeps the colour indices up to 10 from wrapping, and rules out an empty list, which would
    // break both the size - 1 below and the modulo.
    ASSERT_GE(colors.size(), 12u);
    struct Row {
        int bot;
        const char* gray;
        const char* red;
        std::size_t grayColor;
        std::size_t redColor;
    };
    // The grey cube is the largest value removed (index bot - 1), the red the largest that spawns.
    const Row rows[] = {{1, "2", "128", 0, 6}, {0, "1", "64", colors.size() - 1, 5}, {11, "2048", "131K", 10, 16}};
    auto* terminate = static_cast<StateTerminate*>(Popup("Terminate"));
    for (const Row& row : rows) {
        BlockIndexController::I().SetBotLimit(row.bot);
        BlockIndexController::I().SetTopLimit(row.bot + 6);
        Manager().LoadPopup("Terminate", true);
        StepSeconds(0.4);
        for (auto [preview, text, color] : {std::tuple{terminate->GrayBlock.Get(), row.gray, row.grayColor},
                                            std::tuple{terminate->RedBlock.Get(), row.red, row.redColor}}) {
            ASSERT_NE(preview, nullptr);
            // The preview's parent is what gets switched on and off, so that is the object to look
            // at.
            EXPECT_TRUE(Shown(preview->GetSceneObject().Parent()));
            EXPECT_EQ(preview->txtNumbers.front()->GetText(), text);
            EXPECT_EQ(preview->mrBlock->GetColor(), colors[color % colors.size()].Block) << text;
        }
        terminate->OnContinueClick();
        StepSeconds(0.4);
        EXPECT_THAT(Showing(), IsEmpty());
        EXPECT_FALSE(Shown(terminate->GrayBlock->GetSceneObject().Parent()));
        EXPECT_FALSE(Shown(terminate->RedBlock->GetSceneObject().Parent()));
    }
}

// Being shown is enough to use up the day, before any button is pressed.
TEST_F(PopupsTest, RatingShowsOncePerDayAndNeverAfterRating) {
    StartAndCloseHome();
    EXPECT_TRUE(StateRating::CanShowRating());
    Manager().LoadPopup("Rating", true);
    StepSeconds(0.4);
    EXPECT_FALSE(StateRating::CanShowRating());
    static_cast<StateRating*>(Popup("Rating"))->OnLaterClicked();
    StepSeconds(0.5);
    EXPECT_THAT(Showing(), ElementsAre("Compliment"));

    // Deleting the key clears the record of today's showing, as if a new day had come. The rated
    // flag then blocks the prompt on its own.
    engine::PreferenceStore::Current().DeleteKey(StateRating::key);
    EXPECT_TRUE(StateRating::CanShowRating());
    engine::PreferenceStore::Current().SetInt(StateRating::kRatedKey, 1);
    EXPECT_FALSE(StateRating::CanShowRating());
}

}  // namespace
}  // namespace game::test
