// The sound and haptics switches gate every request, and the history keeps the latest ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/data/GameData.h"
#include "tests/game/audio/AudioFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;

// No audio device, as in the headless game: one-shot effects are only recorded.
class GateAndHistoryTest : public AudioFixture {
protected:
    // The history is static and outlives a test, so it is cleared here to let the totals start
    // from zero.
    void SetUp() override {
        AudioFixture::SetUp();
        AudioSystem::Init();
        AudioSystem::ClearRequests();
    }
};

TEST_F(GateAndHistoryTest, SwitchesGateEffectsAndHaptics) {
    GameData::SetIsSound(false);
    GameData::SetIsViBrate(false);
    AudioSystem::playEffect("put", 1.0f);
    AudioSystem::PlayOneShotEffect("put");
    EXPECT_EQ(AudioSystem::playEffectLoop("put", 1.0f), nullptr);
    VibrateManager::I().Haptic(HapticTypes::LightImpact);
    // A refused request is not recorded at all, so the total counts what passed the switch and not
    // what was asked for.
    EXPECT_EQ(AudioSystem::TotalRequests(), 0);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), 0);

    GameData::SetIsSound(true);
    GameData::SetIsViBrate(true);
    // No frame is stepped: a request enters the history during the call, unlike a play on the
    // device.
    AudioSystem::playEffect("put", 0.5f);
    AudioSystem::PlayOneShotEffect("coin_get");
    VibrateManager::I().Haptic(HapticTypes::MediumImpact);
    EXPECT_THAT(AudioSystem::PlayedEffects(), ElementsAre("put", "coin_get"));
    EXPECT_EQ(AudioSystem::Requests().front().volume, 0.5f);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::MediumImpact), 1);
    EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), 0);
}

// The ten oldest requests are pushed out, so the front is request 10, and 10 % 5 = 0 makes it
// combo00. Were the size 64, the last request would be 73, and 73 % 5 = 3 would make it combo03.
TEST_F(GateAndHistoryTest, EffectHistoryKeepsTheLatestRequests) {
    const int extra = 10;
    for (int i = 0; i < static_cast<int>(AudioSystem::kHistorySize) + extra; ++i) {
        AudioSystem::playEffect("combo0" + std::to_string(i % 5), 1.0f);
    }
    const auto played = AudioSystem::PlayedEffects();
    ASSERT_EQ(played.size(), AudioSystem::kHistorySize);
    EXPECT_EQ(played.front(), "combo0" + std::to_string(extra % 5));
    EXPECT_EQ(played.back(), "combo0" + std::to_string((AudioSystem::kHistorySize + extra - 1) % 5));
    // The total goes on counting past the size of the history.
    EXPECT_EQ(AudioSystem::TotalRequests(), static_cast<long long>(AudioSystem::kHistorySize) + extra);
}

// With sound on, an unknown name still gives an object, where sound off gives null. The object
// goes away by itself, so a caller must not rely on the raw pointer after the next frames.
TEST_F(GateAndHistoryTest, ALoopingEffectWithoutAClipRemovesItself) {
    engine::SceneObject* effect = AudioSystem::playEffectLoop("missing", 1.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), AudioSystem::sfxGo.Get());
    EXPECT_EQ(AudioSystem::sfxs.size(), 1u);
    engine::Ref<engine::SceneObject> handle = effect;
    // Two frames, enough for the effect to leave the list and for its object to be destroyed.
    harness->Step(2);
    EXPECT_TRUE(AudioSystem::sfxs.empty());
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace game::test
