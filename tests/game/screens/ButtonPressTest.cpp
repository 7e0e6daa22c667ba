// A press on any of the screens' buttons is felt and heard: "ButtonClick", a light haptic, the shrink to
// 0.95 over 0.1 s and the shadow gone, both back on release; all on unscaled time, since buttons are pressed under
// pop-ups that hold the game's time at 0. A disabled button gives none of it.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/data/GameData.h"
#include "game/screens/GButton.h"
#include "tests/game/screens/ScreensFixture.h"

namespace game::test {
namespace {

class ButtonPressTest : public ScreensTest {
protected:
    engine::SceneObject& Play() { return *Find(&Popup("Home")->GetSceneObject(), "Play"); }
    float PlayScale() { return Play().GetTransform().LocalScale().x; }
    bool PlayShadow() { return Play().GetComponent<engine::ui::Shadow>()->Enabled(); }
};

TEST_F(ButtonPressTest, APressShrinksClicksAndBuzzesAndTheReleaseGrowsBack) {
    StartUp();
    StepSeconds(Popup("Home")->durationIn);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    AudioSystem::ClearRequests();
    const int haptics = VibrateManager::I().Count(HapticTypes::LightImpact);

    harness->PointerDown(CentreOf(Play()));
    Step();
    EXPECT_EQ(AudioSystem::RequestCount("ButtonClick"), 1);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), haptics + (GameData::GetIsVibrate() ? 1 : 0));
    StepSeconds(GButton::kPressSeconds);
    EXPECT_FLOAT_EQ(PlayScale(), GButton::kPressedScale);
    EXPECT_FALSE(PlayShadow());

    // Released off the button: no click, but the button grows back all the same.
    harness->PointerUp({10.0f, 10.0f});
    StepSeconds(GButton::kPressSeconds + 0.02);
    EXPECT_FLOAT_EQ(PlayScale(), 1.0f);
    EXPECT_TRUE(PlayShadow());
    EXPECT_EQ(Showing(), std::vector<std::string>{"Home"});
}

TEST_F(ButtonPressTest, ADisabledButtonNeitherSoundsNorShrinks) {
    StartUp();
    StepSeconds(Popup("Home")->durationIn);
    Play().GetComponent<engine::ui::Button>()->SetInteractable(false);
    AudioSystem::ClearRequests();
    const int haptics = VibrateManager::I().Count(HapticTypes::LightImpact);

    harness->PointerDown(CentreOf(Play()));
    StepSeconds(GButton::kPressSeconds + 0.02);
    EXPECT_EQ(AudioSystem::RequestCount("ButtonClick"), 0);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), haptics);
    EXPECT_FLOAT_EQ(PlayScale(), 1.0f);
    EXPECT_TRUE(PlayShadow());
    harness->PointerUp(CentreOf(Play()));
    Step();
    EXPECT_EQ(Showing(), std::vector<std::string>{"Home"});
}

}  // namespace
}  // namespace game::test
