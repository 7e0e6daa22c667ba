/*
 * Drives the platform that needs no display and checks that scripted input and surface changes
 * wait until PollEvents passes them to the engine and Screen. It also covers the rest of the
 * platform layer: product facts, installing a current platform, language detection and frame
 * pacing. Screen and the current platform are shared by the whole process, so the fixture resets
 * the first and a scope ends the second. Within a frame, polling must come before Engine::Step for
 * the input to count in that frame.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"
#include "tests/engine/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using engine::DeviceFacts;
using engine::Engine;
using engine::HeadlessPlatform;
using engine::KeyCode;
using engine::Platform;
using engine::PointerEvent;
using engine::Screen;
using engine::ScreenRect;
using engine::Vector2;

namespace {

// Records each pause notice in order, so a test can tell a repeated notice from a single one.
class PauseProbe : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};

// Screen holds static state, so it is reset on both sides of a test to keep one test's surface
// size from reaching the next.
class HeadlessPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }

    // One turn of a main loop: deliver the queued input, then step by the time the platform
    // reports for the frame.
    void Frame() {
        platform.PollEvents(engine);
        engine.Step(platform.WaitForNextFrame(engine.TargetFrameRate()));
    }

    Engine engine;
    HeadlessPlatform platform;
};

TEST_F(HeadlessPlatformTest, ScriptedInputReachesTheEngineInOrderAtTheNextPoll) {
    std::vector<PointerEvent> pointers;
    engine.GetInput().SetPointerListener([&](const PointerEvent& e) { pointers.push_back(e); });
    auto* probe = engine::CreateObject("probe")->AddComponent<PauseProbe>();

    platform.PointerDown({10, 20});
    platform.PointerMove({30, 40});
    platform.PressKey(KeyCode::Back);
    platform.TypeText("ok");
    platform.SetAppPaused(true);
    EXPECT_TRUE(pointers.empty()) << "nothing is delivered before PollEvents";
    Frame();

    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(pointers[1].kind, PointerEvent::Kind::Move);
    // The position is that of the last event polled, here the move and not the press.
    EXPECT_EQ(engine.GetInput().MousePosition(), Vector2(30, 40));
    EXPECT_TRUE(engine.GetInput().GetMouseButton());
    EXPECT_TRUE(engine.GetInput().GetKeyDown(KeyCode::Back));
    EXPECT_EQ(engine.GetInput().TextThisFrame(), "ok");
    EXPECT_EQ(probe->seen, std::vector<bool>{true});

    platform.PointerUp({30, 40});
    platform.SetAppPaused(false);
    platform.RequestQuit();
    Frame();
    EXPECT_TRUE(engine.GetInput().GetMouseButtonUp());
    // A key press counts for the frame it arrived in. No release was scripted, yet the next frame
    // no longer reports it.
    EXPECT_FALSE(engine.GetInput().GetKeyDown(KeyCode::Back));
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(HeadlessPlatformTest, SurfaceAndSafeAreaReachScreenAtTheNextPoll) {
    HeadlessPlatform small(400, 600);
    small.PollEvents(engine);
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 400, 600}));

    small.Resize(1080, 1920);
    // Resize only queues the new size; even the platform's own Width keeps the old value until the
    // next poll.
    EXPECT_EQ(small.Width(), 400);
    small.PollEvents(engine);
    EXPECT_EQ(small.Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));

    // Until one is set, the safe area follows the surface, as the checks above show. Once set, it
    // must survive a later resize unchanged: the surface grows to 2000 while the area keeps its
    // height of 1780.
    const ScreenRect notch{0, 60, 1080, 1780};
    small.SetSafeArea(notch);
    small.Resize(1080, 2000);
    small.PollEvents(engine);
    EXPECT_EQ(small.SafeArea(), notch);
    EXPECT_EQ(Screen::SafeArea(), notch);
    EXPECT_EQ(Screen::Height(), 2000);
}

TEST_F(HeadlessPlatformTest, RecordsWhatTheGameAskedOfTheDevice) {
    EXPECT_TRUE(platform.OpenUrl("mailto:support@example.com"));
    EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{"mailto:support@example.com"});
    platform.SetClipboardText("TARVELO-42");
    EXPECT_EQ(platform.ClipboardText(), "TARVELO-42");
    platform.SetTextInputActive(true);
    EXPECT_TRUE(platform.TextInputActive());
    // False tells the caller that nothing vibrated.
    EXPECT_FALSE(platform.Rumble(1.0f, 1.0f, 100));
    EXPECT_DOUBLE_EQ(platform.WaitForNextFrame(60), 1.0 / 60.0);
    // A rate of 0 means no rate was asked for and falls back to 60. The result is exactly one
    // frame at the rate, which keeps headless runs repeatable.
    EXPECT_DOUBLE_EQ(platform.WaitForNextFrame(0), 1.0 / 60.0);

    platform.SetDeviceFacts("Pixel 7", "Android 14", "French");
    EXPECT_EQ(platform.DeviceModel(), "Pixel 7");
    EXPECT_EQ(platform.OperatingSystem(), "Android 14");
    EXPECT_EQ(platform.SystemLanguage(), "French");
}

TEST(PlatformTest, ProductFactsComeFromTheBuild) {
    EXPECT_EQ(Platform::ProductName(), "Tarvelo");
    EXPECT_EQ(Platform::Version(), TARVELO_EXPECTED_VERSION);
    EXPECT_EQ(Platform::PackageId(), "com.tarvelo.game");
}

TEST(PlatformTest, CurrentIsTheInstalledPlatformUntilItGoes) {
    // Something is current even when nothing is installed. The fallback is compared by address at
    // the end, to show that the same object comes back.
    Platform& fallback = Platform::Current();
    {
        HeadlessPlatform installed;
        // Null means that no platform had been installed; the fallback is not reported as one.
        EXPECT_EQ(Platform::SetCurrent(&installed), nullptr);
        EXPECT_EQ(&Platform::Current(), &installed);
    }
    EXPECT_EQ(&Platform::Current(), &fallback) << "a destroyed platform must not stay installed";
}

TEST(DeviceFactsTest, LanguageNamesAndCodes) {
    struct Case {
        const char* code;
        const char* name;
    };
    // Codes match whatever their case, as "FR" shows; empty and unlisted codes give "Unknown"
    // instead of failing.
    for (const Case& c : {Case{"en", "English"}, Case{"FR", "French"}, Case{"zh", "Chinese"},
                          Case{"pt", "Portuguese"}, Case{"", "Unknown"}, Case{"xx", "Unknown"}}) {
        EXPECT_EQ(DeviceFacts::LanguageName(c.code), c.name) << c.code;
    }

    // These take precedence over LANG, so values from the machine running the test would otherwise
    // decide the result.
    ScopedEnvironment language("LANGUAGE", std::nullopt);
    ScopedEnvironment all("LC_ALL", std::nullopt);
    ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    {
        ScopedEnvironment lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(DeviceFacts::LanguageCode(), "de");
        EXPECT_EQ(DeviceFacts::Language(), "German");
    }
    {
        // The C locale names no language, so the code is empty and the name is "Unknown".
        ScopedEnvironment lang("LANG", "C.UTF-8");
        EXPECT_EQ(DeviceFacts::LanguageCode(), "");
        EXPECT_EQ(DeviceFacts::Language(), "Unknown");
    }
    {
        ScopedEnvironment lang("LANG", "en_US.UTF-8");
        // LANGUAGE is a list separated by colons. Its first entry wins and is cut at the
        // underscore: "es_ES:en" gives "es".
        ScopedEnvironment first("LANGUAGE", "es_ES:en");
        EXPECT_EQ(DeviceFacts::LanguageCode(), "es") << "LANGUAGE comes before LANG";
    }
}

TEST(DeviceFactsTest, DesktopFactsAreNeverEmpty) {
    EXPECT_FALSE(DeviceFacts::Model().empty());
    EXPECT_FALSE(DeviceFacts::OperatingSystem().empty());
}

TEST(FramePacerTest, SleepsToTheRateAndMeasuresTheFrame) {
    using Clock = std::chrono::steady_clock;
    engine::FramePacer pacer;
    // There is no earlier frame to measure from, so the result is 1 / 100 s exactly.
    EXPECT_DOUBLE_EQ(pacer.EndFrame(100, true), 0.01) << "the first frame counts as one frame at the rate";
    const Clock::time_point start = Clock::now();
    double measured = 0.0;
    for (int i = 0; i < 5; ++i) measured += pacer.EndFrame(100, true);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // Five frames at 100 per second take 0.05 s; 1 ms is allowed for rounding.
    EXPECT_GE(wall, 0.049);
    EXPECT_GE(measured, 0.049);
    // Measuring begins when the first EndFrame returns, a moment before start is read, so the sum
    // may exceed the wall time slightly.
    EXPECT_LE(measured, wall + 0.001);

    const Clock::time_point unpacedStart = Clock::now();
    for (int i = 0; i < 5; ++i) pacer.EndFrame(100, false);
    // With pacing these five frames would take 0.05 s, so staying below 0.04 s shows that the rate
    // was not slept out.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - unpacedStart).count(), 0.04) << "no sleep when told so";
}

}  // namespace
