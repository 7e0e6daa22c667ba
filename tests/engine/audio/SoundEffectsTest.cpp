// The game's sound effects, as files and as played: through SDL's disk audio driver the device writes what
// it mixes to a raw file (16-bit stereo at 44.1 kHz), which the tests read back. The driver's delay is cut to
// 1 ms per buffer, so a clip plays about twenty times faster than real time.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/audio/SoundNames.h"
#include "tests/engine/platform/ScopedEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::audio::AudioDevice;
using engine::audio::AudioSource;

namespace {

constexpr double kFullScale = 32768.0;

double Dbfs(int peak) { return 20.0 * std::log10(std::max(1, peak) / kFullScale); }

// A WAV as SDL reads it, samples as 16-bit integers.
struct Wav {
    SDL_AudioSpec format{};
    std::vector<std::int16_t> samples;
};

Wav ReadWav(const std::string& name) {
    Wav wav;
    const std::string path = std::string(TARVELO_ASSETS_DIR) + "/Sounds/" + name + ".wav";
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &wav.format, &buffer, &bytes) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return wav;
    }
    wav.samples.resize(bytes / 2);
    std::memcpy(wav.samples.data(), buffer, wav.samples.size() * 2);
    SDL_FreeWAV(buffer);
    return wav;
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The strongest period between 300 and 1,300 Hz, by normalised autocorrelation over `samples`.
double Pitch(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    double best = -1.0;
    int bestLag = 0;
    for (int lag = 44100 / 1300; lag <= 44100 / 300; ++lag) {
        double sum = 0.0;
        double energy = 0.0;
        for (std::size_t i = from; i < from + count; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i + lag];
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        if (energy > 0.0 && sum / energy > best) {
            best = sum / energy;
            bestLag = lag;
        }
    }
    return bestLag > 0 ? 44100.0 / bestLag : 0.0;
}

class SoundFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundFileTest, IsShortCleanAndUnderFullScale) {
    const Wav wav = ReadWav(GetParam());
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.format.freq, 44100);
    EXPECT_EQ(wav.format.channels, 1);
    EXPECT_EQ(wav.format.format, AUDIO_S16LSB);
    EXPECT_LE(Dbfs(Peak(wav.samples)), -1.0) << "headroom, so a few sounds together do not clip";
    EXPECT_GT(Dbfs(Peak(wav.samples)), -12.0) << "loud enough to hear";
    // Starting or ending away from zero would click.
    EXPECT_EQ(wav.samples.front(), 0);
    EXPECT_EQ(wav.samples.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundFileTest, ::testing::ValuesIn(kGameSounds),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

TEST(SoundFileTest, ComboNotesRiseStepByStep) {
    double previous = 0.0;
    for (const char* name : {"combo00", "combo01", "combo02", "combo03", "combo04"}) {
        const Wav wav = ReadWav(name);
        ASSERT_GT(wav.samples.size(), 3000u);
        // 5..45 ms: the first note alone, before its grace note enters.
        const double pitch = Pitch(wav.samples, 220, 1764);
        EXPECT_GT(pitch, previous * 1.05) << name << " must be at least a semitone above the combo before it";
        previous = pitch;
    }
}

// One sound played through the disk driver into its own file.
class DiskPlaybackTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        mFile = (fs::temp_directory_path() / ("tarvelo-audio-" + std::to_string(::getpid()) + "-" + GetParam() + ".raw")).string();
    }
    void TearDown() override { fs::remove(mFile); }

    std::string mFile;
};

TEST_P(DiskPlaybackTest, PlaysTheWholeClipAudiblyAndUnderFullScale) {
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
        ScopedEnvironment file("SDL_DISKAUDIOFILE", mFile);
        ScopedEnvironment delay("SDL_DISKAUDIODELAY", "1");
        engine::Engine engine;
        AudioDevice& device = AudioDevice::Install(engine, TARVELO_ASSETS_DIR);
        ASSERT_FALSE(device.IsSilent());
        auto* source = engine::CreateObject("sfx")->AddComponent<AudioSource>();
        source->SetClip(device.LoadClip(GetParam()));
        ASSERT_NE(source->Clip(), nullptr);
        source->Play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (source->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(source->IsPlaying()) << "the clip never finished";
        // Closing the device (with the engine) writes out the last buffer.
    }

    // Mono clips reach both channels alike; the left one is compared with the file.
    std::ifstream in(mFile, std::ios::binary);
    std::vector<std::int16_t> out;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        EXPECT_EQ(frame[0], frame[1]);
        if (frame[0] != frame[1]) break;
        out.push_back(frame[0]);
    }
    ASSERT_FALSE(out.empty()) << "nothing reached " << mFile;

    const Wav wav = ReadWav(GetParam());
    const int peak = Peak(out);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_NEAR(peak, Peak(wav.samples), 2) << "at volume 1 the device plays the samples as they are";
    // From the first to the last sounding frame: the whole clip, not a piece of it.
    const auto sounding = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > 8; };
    const auto first = std::find_if(out.begin(), out.end(), sounding);
    const auto last = std::find_if(out.rbegin(), out.rend(), sounding);
    ASSERT_NE(first, out.end()) << "silent";
    const auto heard = static_cast<std::size_t>(std::distance(first, last.base()));
    const auto clipSounding = static_cast<std::size_t>(
        std::distance(std::find_if(wav.samples.begin(), wav.samples.end(), sounding),
                      std::find_if(wav.samples.rbegin(), wav.samples.rend(), sounding).base()));
    EXPECT_NEAR(static_cast<double>(heard), static_cast<double>(clipSounding), 2.0);
}

INSTANTIATE_TEST_SUITE_P(GameSounds, DiskPlaybackTest, ::testing::ValuesIn(kGameSounds),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

TEST(AudioDeviceFailureTest, NoDeviceIsLoggedOnceAndTheGameRunsSilent) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    engine::Engine engine;
    AudioDevice& device = AudioDevice::Install(engine, TARVELO_ASSETS_DIR);
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(log.Count("[Audio] no audio device"), 1);

    auto* source = engine::CreateObject("sfx")->AddComponent<AudioSource>();
    source->SetClip(device.LoadClip("coin_get"));
    ASSERT_NE(source->Clip(), nullptr) << "clips still load, with their lengths";
    EXPECT_GT(source->Clip()->Length(), 0.0);
    for (int i = 0; i < 3; ++i) {
        source->Play();
        source->Pause();
        source->UnPause();
        engine.Step(1.0 / 60.0);
    }
    source->Stop();
    EXPECT_EQ(log.Count("[Audio] no audio device"), 1);
}

}  // namespace
