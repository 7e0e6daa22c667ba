// The haptics gate: what VibrateManager asks of the haptics plug-in, by switch and type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/audio/VibrateManager.h"
#include "game/data/GameData.h"
#include "services/haptics/Haptics.h"
#include "tests/game/audio/AudioFixture.h"

namespace game::test {
namespace {

using services::HapticType;
using services::Haptics;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The plug-in's request list is static, so it is cleared before each test to start empty and
// afterwards to leave nothing for other tests.
class HapticsTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Haptics::ClearRequests();
    }
    void TearDown() override {
        Haptics::ClearRequests();
        AudioFixture::TearDown();
    }
};

TEST_F(HapticsTest, WithHapticsOffNoHapticIsRequested) {
    GameData::SetIsViBrate(false);
    VibrateManager::I().Haptic(HapticTypes::LightImpact);
    VibrateManager::I().Haptic(HapticTypes::MediumImpact);
    EXPECT_THAT(Haptics::Requests(), IsEmpty());
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), 0);
    // The manager's own counters stay at zero too: the switch is checked before anything is
    // counted.
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::MediumImpact), 0);
}

TEST_F(HapticsTest, WithHapticsOnEachTypeReachesThePlugInAsItsImpact) {
    int rumbles = 0;
    float lastHigh = 0.0f;
    // The hook holds references to the two locals, so it has to be taken out before the test
    // returns; the empty hook set below does that.
    Haptics::SetRumbleHook([&](float, float high, int) {
        ++rumbles;
        lastHigh = high;
        return true;
    });
    VibrateManager::I().Haptic(HapticTypes::MediumImpact);
    // Checked right after the call, because lastHigh keeps just the latest rumble and the next one
    // overwrites it.
    EXPECT_EQ(lastHigh, Haptics::kMediumRumble.highFrequency);
    VibrateManager::I().Haptic(HapticTypes::LightImpact);
    EXPECT_EQ(lastHigh, Haptics::kLightRumble.highFrequency);
    Haptics::SetRumbleHook({});

    // Medium comes first because the list keeps the order of the calls.
    EXPECT_THAT(Haptics::Requests(), ElementsAre(HapticType::ImpactMedium, HapticType::ImpactLight));
    EXPECT_EQ(rumbles, 2);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), 1);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::MediumImpact), 1);
}

}  // namespace
}  // namespace game::test
