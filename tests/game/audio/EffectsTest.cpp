// Effects by name on the engine's audio: the real output through SDL's disk driver, which writes what it
// mixes to a raw file (16-bit stereo at 44.1 kHz) that the tests read back, and the null output, which
// records every play, for the effect objects' lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/sfxCtrl.h"
#include "game/data/GameData.h"
#include "game/foundation/GamePause.h"
#include "tests/engine/platform/ScopedEnvironment.h"
#include "tests/game/audio/AudioFixture.h"

namespace game::test {
namespace {

using engine::audio::AudioDevice;

// Every effect the game plays, by the name it plays it under.
constexpr const char* kGameEffects[] = {
    "se_blockdown", "put",     "combo00",           "combo01",           "combo02",  "combo03",
    "combo04",      "eff_common_btn_01", "game_over_cartoon", "coin_use", "coin_get", "ButtonClick",
};

// The floor of 1 keeps silence away from log10(0): a peak of 0 or 1 gives about -90.3 dB, 16384
// gives about -6, and 3277 about -20.
double Dbfs(int peak) { return 20.0 * std::log10(std::max(1, peak) / 32768.0); }

// Null once the effect object has been destroyed, so a caller that dereferences the result at once
// needs an effect it knows to be alive.
sfxCtrl* CtrlOf(const engine::Ref<engine::SceneObject>& effect) {
    return effect ? effect->GetComponent<sfxCtrl>() : nullptr;
}

// One effect played through AudioSystem into its own file.
class DiskEffectTest : public AudioFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The base SetUp has to run first: it creates the directory that this path is built from.
    void SetUp() override {
        AudioFixture::SetUp();
        mFile = (mDirectory / (std::string(GetParam()) + ".raw")).string();
    }

    // The left channel of what reached the file; mono clips reach both channels alike.
    std::vector<std::int16_t> Written() {
        // Reads 4-byte frames, one 16-bit sample per channel. A trailing partial frame makes the
        // read fail and is left out; a file that could not be opened gives an empty result, which
        // the test reports as nothing written.
        std::ifstream in(mFile, std::ios::binary);
        std::vector<std::int16_t> left;
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            EXPECT_EQ(frame[0], frame[1]);
            // Stops at the first differing frame, so an output that is wrong throughout gives one
            // failure instead of thousands.
            if (frame[0] != frame[1]) break;
            left.push_back(frame[0]);
        }
        return left;
    }

    std::string mFile;
};

TEST_P(DiskEffectTest, PlaysAudiblyAndPeaksUnderFullScale) {
    const char* name = GetParam();
    {
        // SDL's disk driver takes its settings from the environment when the device opens, so all
        // three variables must be set before Install. The 1 ms delay between buffers keeps the
        // wait further down short.
        ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
        ScopedEnvironment file("SDL_DISKAUDIOFILE", mFile);
        ScopedEnvironment delay("SDL_DISKAUDIODELAY", "1");
        // A silent device would write no file, so the test stops here with the cause rather than
        // at the empty output.
        ASSERT_FALSE(AudioDevice::Install(GetEngine(), TARVELO_ASSETS_DIR).IsSilent());
    }
    AudioSystem::Init();
    ASSERT_EQ(AudioSystem::allMusic.count(name), 1u) << "no clip for " << name;

    AudioSystem::playEffect(name, 1.0f);
    ASSERT_EQ(AudioSystem::sfxs.size(), 1u);
    // A copy of the handle, because the list entry goes away with the effect; this one is still
    // there to show that the object was destroyed.
    const engine::Ref<engine::SceneObject> effect = AudioSystem::sfxs.front();
    EXPECT_EQ(effect->Parent(), AudioSystem::sfxGo.Get());
    harness->Step();  // the first frame starts the clip
    sfxCtrl* ctrl = CtrlOf(effect);
    ASSERT_NE(ctrl, nullptr);
    ASSERT_TRUE(ctrl->AS);
    EXPECT_EQ(ctrl->AS->Clip()->Name(), name);
    // Twice the clip: a clip of 0.3 s gives its effect object 0.6 s of game time.
    EXPECT_FLOAT_EQ(ctrl->totalTime, 2.0f * static_cast<float>(ctrl->sfx->Length()));

    // The clip plays in real time, the frames run on the virtual clock: wait for the sound, not the frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline keeps a stuck output from hanging the run; the expectation after the loop then
    // reports it. No frame is stepped here, so the effect does not age while the clip sounds.
    while (ctrl->AS->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(ctrl->AS->IsPlaying()) << "the clip never finished";
    // One frame has already run, so stepping the full totalTime passes the end of the effect's
    // life. The object is destroyed on the way, which makes this the last point where ctrl may be
    // used.
    harness->StepSeconds(ctrl->totalTime);
    EXPECT_FALSE(effect) << "the effect object outlived twice its clip";
    EXPECT_TRUE(AudioSystem::sfxs.empty());
    harness.reset();  // closing the device writes out the last buffer

    const std::vector<std::int16_t> out = Written();
    ASSERT_FALSE(out.empty()) << "nothing reached " << mFile;
    int peak = 0;
    long sounding = 0;  // frames above -40 dBFS
    for (std::int16_t s : out) {
        // Held as an int because the magnitude of the lowest sample, 32768, does not fit in 16
        // bits.
        const int level = std::abs(static_cast<int>(s));
        peak = std::max(peak, level);
        // The threshold is one hundredth of full scale: 32768 * 0.01 = 327.68, rounded up to 328.
        // The loud frames need not be adjacent to be counted.
        sounding += level > 328 ? 1 : 0;
    }
    // The stricter of the two upper checks: a peak of 32767 still lies just below 0 dBFS and would
    // pass the next line, although it is the highest value a sample can hold.
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(Dbfs(peak), 0.0);
    EXPECT_GT(Dbfs(peak), -20.0) << "too quiet to hear";
    // 441 frames at 44.1 kHz are 10 ms.
    EXPECT_GT(sounding, 441) << "less than 10 ms of sound";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs the names
// to be unique, so a new entry in kGameEffects has to keep to that as well.
INSTANTIATE_TEST_SUITE_P(GameEffects, DiskEffectTest, ::testing::ValuesIn(kGameEffects),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// The null output: nothing heard, every play recorded, clip lengths real.
class EffectTest : public AudioFixture {
protected:
    // The device is installed before Init, and the request history is cleared last so that every
    // test counts from zero.
    void SetUp() override {
        AudioFixture::SetUp();
        device = &AudioDevice::InstallNull(GetEngine(), TARVELO_ASSETS_DIR);
        AudioSystem::Init();
        AudioSystem::ClearRequests();
    }

    // Counts objects still in the scene, which is not the same as the length of sfxs: an effect
    // can leave that list a frame or more before its object is destroyed.
    static std::size_t EffectObjects() { return AudioSystem::sfxGo ? AudioSystem::sfxGo->Children().size() : 0; }
    // Frames of 1/60 s until `seconds` of game time have passed at time scale 1.
    static int Frames(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0)); }

    // Not owned: it points at the device that InstallNull returned by reference, and must not be
    // used after the harness is gone.
    AudioDevice* device = nullptr;
};

TEST_F(EffectTest, WithSoundOffNoEffectObjectIsCreated) {
    GameData::SetIsSound(false);
    AudioSystem::playEffect("put", 1.0f);
    AudioSystem::PlayOneShotEffect("coin_get");
    EXPECT_EQ(AudioSystem::playEffectLoop("coin_use", 1.0f), nullptr);
    EXPECT_EQ(EffectObjects(), 0u);
    EXPECT_TRUE(AudioSystem::sfxs.empty());
    // A clip starts on the frame after the request, so the recorded plays mean something only once
    // a frame has run.
    harness->Step();
    EXPECT_TRUE(device->Played().empty());
    EXPECT_EQ(AudioSystem::TotalRequests(), 0);

    // The same call with the switch on gets through, which shows that the switch caused the zeros
    // above and not a broken setup.
    GameData::SetIsSound(true);
    AudioSystem::playEffect("put", 0.5f);
    ASSERT_EQ(EffectObjects(), 1u);
    EXPECT_EQ(AudioSystem::sfxs.size(), 1u);
    harness->Step();
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(device->Played()[0].clip, "put");
    EXPECT_EQ(device->Played()[0].volume, 0.5f);
    EXPECT_FALSE(device->Played()[0].loop);
}

// Ageing follows scaled game time. With a clip of 0.5 s the life is 60 frames: 58 run first, the 5
// s under the popup add nothing, and the last 3 bring the total to 61.
TEST_F(EffectTest, AnEffectLivesTwiceItsClipOfGameTimeAndLingersUnderAPopup) {
    AudioSystem::playEffect("game_over_cartoon", 1.0f);
    const engine::Ref<engine::SceneObject> effect = AudioSystem::sfxs.front();
    const double life = 2.0 * AudioSystem::allMusic.at("game_over_cartoon")->Length();
    // Keeps the life well above the two frames subtracted below.
    ASSERT_GT(life, 0.1);

    harness->Step(Frames(life) - 2);
    ASSERT_TRUE(effect) << "gone before twice its clip";
    GamePause::Hold(PauseReason::Popup);
    harness->StepSeconds(5.0);
    EXPECT_TRUE(effect) << "game time stood still";
    GamePause::Release(PauseReason::Popup);
    harness->Step(3);
    EXPECT_FALSE(effect);
    EXPECT_TRUE(AudioSystem::sfxs.empty());
}

TEST_F(EffectTest, ALoopingEffectStaysUntilItsCallerRemovesIt) {
    engine::SceneObject* loop = AudioSystem::playEffectLoop("coin_get", 0.8f);
    ASSERT_NE(loop, nullptr);
    // Tells whether the object still exists, which the raw pointer cannot do once the object is
    // destroyed.
    const engine::Ref<engine::SceneObject> effect = loop;
    // Ten clip lengths are five times the life of a one-shot effect, so an effect that aged like
    // one would be long gone.
    harness->Step(Frames(10.0 * AudioSystem::allMusic.at("coin_get")->Length()));
    ASSERT_TRUE(effect);
    EXPECT_TRUE(CtrlOf(effect)->AS->IsPlaying());
    // The repeats of a loop are not recorded as new plays.
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_TRUE(device->Played()[0].loop);

    // Takes the effect off the list but leaves the object alive; destroying it stays the caller's
    // task, and takes effect by the end of the next frame.
    AudioSystem::RemoveEffect(loop);
    EXPECT_TRUE(AudioSystem::sfxs.empty());
    harness->Step();
    EXPECT_TRUE(effect) << "removing does not destroy";
    engine::Destroy(loop);
    harness->Step();
    EXPECT_FALSE(effect);
}

TEST_F(EffectTest, PauseAndResumeHoldEveryLiveEffect) {
    AudioSystem::playEffect("put", 1.0f);
    AudioSystem::playEffect("game_over_cartoon", 1.0f);
    // A copy, so that the loops below visit the same two effects whatever happens to the live
    // list.
    const std::vector<engine::Ref<engine::SceneObject>> effects = AudioSystem::sfxs;
    harness->Step();

    // With sound off the switch gates pausing too.
    GameData::SetIsSound(false);
    AudioSystem::PauseSound();
    for (const auto& effect : effects) EXPECT_FALSE(CtrlOf(effect)->isPause);
    GameData::SetIsSound(true);

    AudioSystem::PauseSound();
    for (const auto& effect : effects) {
        EXPECT_TRUE(CtrlOf(effect)->isPause);
        EXPECT_TRUE(CtrlOf(effect)->AS->IsPaused());
    }
    // One second beyond the whole life of game_over_cartoon: without the pause its object would
    // have been destroyed by now.
    harness->StepSeconds(2.0 * AudioSystem::allMusic.at("game_over_cartoon")->Length() + 1.0);
    for (const auto& effect : effects) EXPECT_TRUE(effect) << "a paused effect does not age";

    AudioSystem::ResumeSound();
    for (const auto& effect : effects) {
        EXPECT_FALSE(CtrlOf(effect)->isPause);
        EXPECT_TRUE(CtrlOf(effect)->AS->IsPlaying());
    }
}

TEST_F(EffectTest, ANameWithoutAClipPlaysNothingAndIsLoggedOnce) {
    engine::LogCapture log;
    AudioSystem::playEffect("no_such_sound", 1.0f);
    AudioSystem::playEffect("no_such_sound", 1.0f);
    // The missing clip is not noticed when the effect is requested: both calls make an object and
    // list it. The first frame takes them off the list, and after the second the objects are gone
    // too.
    EXPECT_EQ(AudioSystem::sfxs.size(), 2u);
    harness->Step();
    EXPECT_TRUE(AudioSystem::sfxs.empty());
    harness->Step();
    EXPECT_EQ(EffectObjects(), 0u);
    EXPECT_TRUE(device->Played().empty());
    EXPECT_EQ(log.Count("[AudioSystem] no sound named \"no_such_sound\""), 1);
}

}  // namespace
}  // namespace game::test
