// Sources on the null device: what was played, for how long, and what stops it. Frames are stepped on the
// engine's clock, so nothing here waits on the wall clock.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/SoundNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using engine::audio::AudioClip;
using engine::audio::AudioDevice;
using engine::audio::AudioSource;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each test gets its own engine and null device, so the record in Played() starts empty.
class AudioSourceTest : public ::testing::Test {
protected:
    // Runs whole frames until their sum reaches `seconds`, so it can overshoot by about a frame:
    // 0.11 s takes 7 frames, or 0.117 s. The tests therefore check about 0.1 s to either side of a
    // clip's end, not at it.
    void StepSeconds(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) engine.Step(kFrame);
    }
    // Puts each source on an object of its own. An unknown name hands SetClip a null clip, which
    // the missing-clip test relies on.
    AudioSource* NewSource(const char* clip) {
        auto* source = engine::CreateObject(std::string("sfx ") + clip)->AddComponent<AudioSource>();
        source->SetClip(device.LoadClip(clip));
        return source;
    }

    engine::Engine engine;
    // Must stay below `engine`: members are initialised in declaration order, and InstallNull
    // needs a constructed engine.
    AudioDevice& device = AudioDevice::InstallNull(engine, TARVELO_ASSETS_DIR);
};

TEST_F(AudioSourceTest, LoadsEverySoundOfTheGameByName) {
    // Only the expected names are sorted, so the comparison also requires LoadAllClips to return
    // clips in name order, with "ButtonClick" ahead of the lower-case names.
    std::vector<std::string> expected(kGameSounds.begin(), kGameSounds.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> loaded;
    for (const auto& clip : device.LoadAllClips()) {
        loaded.push_back(clip->Name());
        EXPECT_GT(clip->Length(), 0.03) << clip->Name();
        EXPECT_LT(clip->Length(), 2.5) << clip->Name() << ": effects are short";
    }
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(device.LoadClip("put"), device.LoadClip("put")) << "a clip is loaded once and shared";
}

TEST_F(AudioSourceTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
    engine::LogCapture log;
    EXPECT_EQ(device.LoadClip("no_such_sound"), nullptr);
    EXPECT_EQ(device.LoadClip("no_such_sound"), nullptr);
    // Two failed loads have happened by now, so a count of 1 shows that the second was not logged.
    // The load inside NewSource below comes after this check.
    EXPECT_EQ(log.Count("no_such_sound"), 1);
    AudioSource* source = NewSource("no_such_sound");
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(device.Played().empty());
}

TEST_F(AudioSourceTest, AOneShotPlaysForItsLengthAndIsRecorded) {
    AudioSource* source = NewSource("coin_get");
    source->SetVolume(0.5f);
    source->Play();
    // An ASSERT, because the lines below index the first entry and must not run on an empty list.
    ASSERT_EQ(device.Played().size(), 1u);
    EXPECT_EQ(device.Played()[0].clip, "coin_get");
    EXPECT_FLOAT_EQ(device.Played()[0].volume, 0.5f);
    EXPECT_FALSE(device.Played()[0].loop);

    const double length = source->Clip()->Length();
    // For a 1 s clip the two checks fall at about 0.9 s and 1.1 s, one on each side of the end.
    StepSeconds(length - 0.1);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PausedTimeDoesNotCountAndUnPauseGoesOn) {
    AudioSource* source = NewSource("game_over_cartoon");
    const double length = source->Clip()->Length();
    source->Play();
    // With a 2 s clip: 1 s is played, 4 s pass while paused, then 0.9 s more leaves 0.1 s to go.
    // Had the pause counted, the clip would be over well before the check that expects it to be
    // playing.
    StepSeconds(length / 2);
    source->Pause();
    // A paused source does not report itself as playing, so IsPlaying alone cannot tell a pause
    // from an ending.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    StepSeconds(length * 2);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(length / 2 - 0.1);
    EXPECT_TRUE(source->IsPlaying()) << "the paused seconds were not counted";
    StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedOrItsObjectGoes) {
    AudioSource* looped = NewSource("put");
    looped->SetLoop(true);
    looped->Play();
    EXPECT_TRUE(device.Played().back().loop);
    // Ten clip lengths, so a source that ignored the loop flag would have fallen silent long
    // before the check.
    StepSeconds(looped->Clip()->Length() * 10);
    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());

    AudioSource* deactivated = NewSource("put");
    deactivated->SetLoop(true);
    deactivated->Play();
    // No frame is stepped between this and the check, so deactivation must silence the source at
    // once.
    deactivated->GetSceneObject().SetActive(false);
    EXPECT_FALSE(deactivated->IsPlaying()) << "an inactive object makes no sound";
}

TEST_F(AudioSourceTest, VolumeIsClampedAndPlayRestarts) {
    AudioSource* source = NewSource("combo00");
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);

    // The volume is still 0 from the clamp check; a source at zero volume counts as playing and is
    // recorded all the same.
    source->Play();
    StepSeconds(source->Clip()->Length() - 0.1);
    // For a 1 s clip this second Play comes at about 0.9 s. The check at 1.1 s is past the first
    // play's end but only 0.2 s into the second.
    source->Play();
    StepSeconds(0.2);
    EXPECT_TRUE(source->IsPlaying()) << "the second Play started the clip again";
    EXPECT_EQ(device.Played().size(), 2u);
}

TEST(AudioDeviceTest, AClipOutlivingItsDeviceIsHarmless) {
    // Declared outside the block so that it outlives the first engine, which is destroyed at the
    // closing brace.
    std::shared_ptr<const AudioClip> clip;
    {
        engine::Engine first;
        clip = AudioDevice::InstallNull(first, TARVELO_ASSETS_DIR).LoadClip("put");
        ASSERT_NE(clip, nullptr);
    }
    engine::Engine second;
    AudioDevice& device = AudioDevice::InstallNull(second, TARVELO_ASSETS_DIR);
    auto* source = engine::CreateObject("sfx")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    // A clip loaded by the first device does not play through the second, and the attempt leaves
    // no entry in its record.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(device.Played().empty());
}

TEST(AudioDeviceTest, WithoutADeviceSourcesAreSilent) {
    engine::Engine engine;
    // The source has neither a device nor a clip, and the three calls must still leave it silent.
    auto* source = engine::CreateObject("sfx")->AddComponent<AudioSource>();
    source->Play();
    source->Pause();
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
