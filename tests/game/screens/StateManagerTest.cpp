/*
 * Checks how the manager keeps its stack of showing pop-ups and what hangs on it: canvases, draw
 * order, the time scale, the shield and the back key. A pop-up joins the stack as soon as it is
 * loaded and leaves it when its exit wait is over, so the tests step past 0.4 s before they expect
 * it gone. Time stands still while the stack holds anything. Most tests call StartAndCloseHome to
 * begin with an empty stack; the others need Home underneath or add probes before the first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EmptyGraphic.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/screens/ScreensFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(ScreensTest, StartUpMakesGameCurrentAndOpensHomeWithTimeStopped) {
    StartUp();
    EXPECT_EQ(Manager().CurrentStateName(), "Game");
    EXPECT_THAT(Showing(), ElementsAre("Home"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(CanvasOn("Game"));
    EXPECT_TRUE(CanvasOn("Home"));
    // A sample of screens that exist from the start but keep their canvas off until they are
    // loaded.
    for (const char* name : {"Continue", "Terminate", "ShopBoom", "Pause", "Tournament", "StateSetting"}) {
        EXPECT_FALSE(CanvasOn(name)) << name;
    }
    // Opened without animation: fully shown at once.
    EXPECT_EQ(Popup("Home")->_canvasGroup->Alpha(), 1.0f);
}

TEST_F(ScreensTest, EveryScreenNameOpensItsPopup) {
    StartAndCloseHome();
    // Each round must end with an empty stack, or the next name would not be the only one showing.
    for (const char* name : {"Home", "Shop", "Continue", "GameOver", "Terminate", "Pause", "Compliment", "Rating",
                             "Leaderboard", "Tournament", "NameInput", "SuggestLogin", "StateSetting", "ShopBoom",
                             "ShopRainbow"}) {
        Manager().LoadPopup(name, true);
        EXPECT_THAT(Showing(), ElementsAre(name));
        EXPECT_TRUE(CanvasOn(name)) << name;
        // Lets the entry finish before closing; the same wait after ExitPopUp covers the exit.
        StepSeconds(0.4);
        Manager().ExitPopUp();
        StepSeconds(0.4);
        EXPECT_THAT(Showing(), IsEmpty()) << name;
        EXPECT_FALSE(CanvasOn(name)) << name;
    }
}

TEST_F(ScreensTest, TimeScaleStaysZeroUntilTheLastPopupHasClosed) {
    StartAndCloseHome();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    Manager().LoadPopup("Pause", true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // With two pop-ups stacked, closing the upper one must not restart time, because Pause is
    // still showing.
    Manager().LoadPopup("Shop", true);
    StepSeconds(0.4);
    Manager().ExitPopUp();
    StepSeconds(0.5);
    EXPECT_THAT(Showing(), ElementsAre("Pause"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Manager().ExitPopUp();
    // The pop-up counts as showing until its exit wait (durationOut, 0.4 s) has passed.
    StepSeconds(0.35);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // 0.45 s in all, just past the exit wait. Leaving the stack and restarting time happen
    // together.
    StepSeconds(0.1);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(ScreensTest, CloseThenOpenInOneCallSwapsTheTopPopupAndKeepsTimeStopped) {
    StartAndCloseHome();
    Manager().LoadPopup("Pause", true);
    StepSeconds(0.4);

    // No frame runs between the two calls, so Home is loaded while Pause is still on its way out.
    Manager().ExitPopUp();
    Manager().LoadPopup("Home", true);
    // Past the 0.4 s exit wait of Pause. Its end must remove only Pause and must not set the time
    // scale back to 1 under Home.
    StepSeconds(0.5);
    EXPECT_THAT(Showing(), ElementsAre("Home"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(CanvasOn("Pause"));
    EXPECT_TRUE(CanvasOn("Home"));
}

TEST_F(ScreensTest, OpeningAShowingPopupDoesNotRestartItsEntry) {
    StartAndCloseHome();
    Manager().LoadPopup("Pause", true);
    // Twelve frames bring the fade part of the way. A restarted entry would set the alpha back,
    // which the equality below would catch.
    Step(12);
    const float alpha = Popup("Pause")->_canvasGroup->Alpha();
    ASSERT_GT(alpha, 0.0f);
    Manager().LoadPopup("Pause", true);
    EXPECT_EQ(Popup("Pause")->_canvasGroup->Alpha(), alpha);
    EXPECT_THAT(Showing(), ElementsAre("Pause"));
}

TEST_F(ScreensTest, TheLastOpenedPopupDrawsAndTakesTouchesOnTop) {
    StartUp();
    // "Shop" is built before "Continue"; opened after it, it must still lie on top.
    Manager().LoadPopup("Continue", true);
    Manager().LoadPopup("Shop", true);
    StepSeconds(0.4);
    const engine::Vector2 centre{360.0f, 640.0f};
    // The ray may hit any graphic inside a screen, so the test compares the root of the hit and
    // not the hit itself.
    engine::SceneObject* hit = engine::ui::EventSystem::Current()->Raycast(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Root()->Name(), "Shop");
}

TEST_F(ScreensTest, CloseAllHidesTheLowerPopupsAtOnceAndResumesTime) {
    StartUp();
    // Puts a second pop-up over Home, as closing all treats the top one differently from those
    // below.
    Manager().LoadPopup("SuggestLogin", true);
    StepSeconds(0.4);

    Manager().ExitPopUpAll();
    // Home goes off at once, without its exit fade; the top one fades out.
    EXPECT_FALSE(CanvasOn("Home"));
    EXPECT_EQ(Popup("Home")->_canvasGroup->Alpha(), 1.0f);
    Step(3);
    EXPECT_LT(Popup("SuggestLogin")->_canvasGroup->Alpha(), 1.0f);
    // The top pop-up leaves only after its fade; then time runs again and the shield is off.
    StepSeconds(0.4);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_FALSE(CanvasOn("SuggestLogin"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Manager().IsShieldOn());
}

TEST_F(ScreensTest, ClosingWithNothingShowingOnlyWarns) {
    StartAndCloseHome();
    engine::LogCapture log;
    Manager().ExitPopUp();
    Manager().ExitPopUpAll();
    // One warning from each of the two calls. Neither may stop time or leave the shield on, since
    // no exit would follow to undo it.
    EXPECT_EQ(log.Count("NO CURRENT POP-UP"), 2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Manager().IsShieldOn());
}

TEST_F(ScreensTest, UnknownNamesAndTheCurrentStateAreRefused) {
    StartAndCloseHome();
    engine::LogCapture log;
    // An unknown name must be refused before anything changes: nothing joins the stack and time
    // keeps running.
    Manager().LoadPopup("Nowhere", true);
    EXPECT_THAT(Showing(), IsEmpty());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("[StateManager]>>LoadPopup>>no pop-up named Nowhere"));

    // Loading the state that is already current starts no transition, so the manager is not busy
    // afterwards.
    Manager().LoadState("Game");
    EXPECT_FALSE(Manager().IsBusy());
    EXPECT_TRUE(log.Contains("Game"));
    EXPECT_EQ(Manager().CurrentStateName(), "Game");
}

TEST_F(ScreensTest, BackKeyReachesOnlyTheTopPopupOrElseTheCurrentState) {
    // The two pop-up probes and the state probe show who gets the key: the top pop-up, the one
    // beneath it, or the state.
    ProbeScreen* lower = AddProbe("ProbeLower");
    ProbeScreen* upper = AddProbe("ProbeUpper");
    ProbeScreen* state = AddProbe("ProbeState", true);
    StartUp();
    Manager().LoadPopup("ProbeLower", true);
    Manager().LoadPopup("ProbeUpper", true);
    StepSeconds(0.4);

    harness->PressKey(engine::KeyCode::Escape);
    Step();
    // Escape and Back both count as the back key, hence two calls on the upper probe.
    harness->PressKey(engine::KeyCode::Back);
    Step();
    EXPECT_EQ(upper->keyBacks, 2);
    EXPECT_EQ(lower->keyBacks, 0);
    // The probes only count and do not close themselves, so the stack is unchanged.
    EXPECT_THAT(Showing(), ElementsAre("Home", "ProbeLower", "ProbeUpper"));

    // The state gets the key only once no pop-up is showing, so the stack is emptied first.
    Manager().ExitPopUpAll();
    StepSeconds(0.4);
    Manager().LoadState("ProbeState");
    StepSeconds(StateManager::kLoadStateSeconds);
    ASSERT_EQ(Manager().CurrentStateName(), "ProbeState");
    harness->PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(state->keyBacks, 1);
    EXPECT_EQ(upper->keyBacks, 2);
}

TEST_F(ScreensTest, BackKeyLeavesTheGameplayPopupsOpen) {
    StartAndCloseHome();
    for (const char* name : {"Terminate", "Continue", "ShopBoom", "ShopRainbow"}) {
        Manager().LoadPopup(name, true);
        StepSeconds(0.4);
        harness->PressKey(engine::KeyCode::Escape);
        // Longer than the 0.4 s exit wait, so a pop-up that had begun to close would be gone by
        // now.
        StepSeconds(0.5);
        EXPECT_THAT(Showing(), ElementsAre(name));
        EXPECT_TRUE(CanvasOn(name)) << name;
        Manager().ExitPopUpAll();
        StepSeconds(0.4);
    }
}

TEST_F(ScreensTest, ShieldBlocksEveryTouchWhileOn) {
    StartAndCloseHome();
    engine::SceneObject* pause = Find(&Hud().GetSceneObject(), "Pause");
    ASSERT_NE(pause, nullptr);
    const engine::Vector2 onPause = CentreOf(*pause);

    Manager().EnableShield();
    // The shield takes the hit in place of the button at the same point, so the tap that follows
    // opens nothing.
    EXPECT_EQ(engine::ui::EventSystem::Current()->Raycast(onPause)->Name(), "Shield");
    harness->Tap(onPause);
    EXPECT_THAT(Showing(), IsEmpty());

    Manager().DisableShield();
    harness->Tap(onPause);
    EXPECT_THAT(Showing(), ElementsAre("Pause"));
    // On while the pop-up opens, off once its entry has run.
    EXPECT_TRUE(Manager().IsShieldOn());
    StepSeconds(0.4);
    EXPECT_FALSE(Manager().IsShieldOn());
}

TEST_F(ScreensTest, GeneralInterstitialTimerCountsRealTimeUnderPopups) {
    StartUp();
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    Manager().ResetInterGeneralTimerCounter();
    // Time is stopped under Home, so a counter on game time would still read 0. The default
    // interval ends between 28.9 and 29.1 s.
    StepSeconds(28.9);
    EXPECT_NEAR(Manager().IntersGeneralTimeCounter(), 28.9f, 0.02f);
    EXPECT_FALSE(Manager().CanShowInterGeneral());
    StepSeconds(0.2);
    EXPECT_TRUE(Manager().CanShowInterGeneral());

    Manager().ResetInterGeneralTimerCounter();
    EXPECT_FALSE(Manager().CanShowInterGeneral());
    // The new interval applies to the count already running, without another reset: 5.1 s is
    // enough.
    FirebaseRemoteConfigMgr::timeBetween2IntersGeneral = 5.0f;
    StepSeconds(5.1);
    EXPECT_TRUE(Manager().CanShowInterGeneral());
}

}  // namespace
}  // namespace game::test
