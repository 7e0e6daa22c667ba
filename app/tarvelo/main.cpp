// The game's entry point. By default it opens the window (OpenGL 3.3 core, or GLES 3.0 with --gles) on the
// game scene and runs until the window closes; with SDL_VIDEODRIVER=offscreen the same frames are drawn
// without a display. --headless runs the engine without a window, the null renderer and silent audio.
//
// --screen NAME opens that pop-up over the opening arena in place of Home, so a screenshot run shows any
// screen alone. --frames N stops after N frames. With --screenshot FILE the last frame is also written as a
// PNG; such a run uses the virtual clock (exactly 1/60 s a frame, no waiting), so with --seed it draws the
// same frames every time. The engine's log goes quiet once the first frame has run (the game scene is up by
// then), so a player sees only the start-up lines; --log keeps it on for the whole run.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "OnlineBackend.h"
#include "ScreenshotPath.h"
#include "app/common/CommandLine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/harness/EngineSetup.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/StartupAssets.h"
#include "engine/render/UiPass.h"
#include "engine/store/PreferenceStore.h"
#include "services/haptics/Haptics.h"
#if TARVELO_HAS_GAME_SCENE
#include "game/look/ArenaLook.h"
#include "game/scenes/GameScene.h"
#include "game/screens/PopupNames.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostFrames = std::numeric_limits<int>::max();

struct Options {
    int frames = 0;  // 0: until the window closes (headless: 180)
    double seconds = 0;
    unsigned long long seed = 0;
    bool seeded = false;
    bool headless = false;
    bool gles = false;
    bool log = false;
    std::string screenshot;
    std::string backendUrl;  // empty: run the backend in-process
    std::string dataDir;     // empty: the platform's own
    std::string screen = "Home";
};

constexpr const char* kUsage =
    "Usage: tarvelo [--headless] [--gles] [--frames N | --seconds S] [--screenshot FILE] [--seed N]\n"
    "               [--screen NAME] [--data-dir DIR] [--backend URL] [--log]\n"
    "  --headless        no window: null renderer, silent audio (default 180 frames)\n"
    "  --gles            draw with OpenGL ES 3.0 instead of OpenGL 3.3 core\n"
    "  --frames N        stop after N frames (default: when the window closes)\n"
    "  --seconds S       stop after S seconds at 60 frames per second\n"
    "  --screenshot FILE write the last frame as a PNG; the run uses a fixed 1/60 s clock\n"
    "  --seed N          fixed random seed for a repeatable game\n"
    "  --screen NAME     open that pop-up over the opening arena instead of Home: Home, Shop, Continue,\n"
    "                    GameOver, Terminate, Pause, Compliment, Rating, Leaderboard, Tournament, NameInput,\n"
    "                    SuggestLogin, StateSetting, ShopBoom or ShopRainbow\n"
    "  --data-dir DIR    where the player's data lives (also TARVELO_DATA_DIR)\n"
    "  --backend URL     the backend to use (also TARVELO_BACKEND_URL); default: one run in-process\n"
    "  --log             keep the engine's log on after start-up (default: only the start-up lines)\n"
    "SDL_VIDEODRIVER=offscreen draws without a display.\n";

void Declare(app::CommandLine& line, Options& o) {
    line.AddSwitch("--headless", o.headless);
    line.AddSwitch("--gles", o.gles);
    line.AddSwitch("--log", o.log);
    line.AddWhole("--frames", 1, kMostFrames, o.frames);
    line.AddNumber("--seconds", 0.0, kMostFrames / 60, o.seconds);
    line.AddWhole("--seed", 0ULL, std::numeric_limits<unsigned long long>::max(), o.seed);
    line.AddText("--screenshot", "a PNG file", o.screenshot);
    line.AddText("--screen", "a screen's name", o.screen);
    line.AddText("--data-dir", "a folder", o.dataDir);
    line.AddText("--backend", "a URL", o.backendUrl);
}

// Why `name` is not a screen the game can open, or an empty string.
std::string ScreenProblem(const std::string& name) {
#if TARVELO_HAS_GAME_SCENE
    if (game::IsPopupName(name)) return "";
    std::string names;
    for (std::size_t i = 0; i < game::kPopupNames.size(); ++i) {
        if (i > 0) names += i + 1 == game::kPopupNames.size() ? " or " : ", ";
        names += game::kPopupNames[i];
    }
    return "--screen takes " + names + ", not \"" + name + "\"";
#else
    return "--screen " + name + ": this build has no game scene";
#endif
}

// What the flags mean together; answers why they cannot go together, or an empty string.
std::string Settle(const app::CommandLine& line, Options& o) {
    if (line.Given("--frames") && line.Given("--seconds")) return "give --frames or --seconds, not both";
    if (line.Given("--screen")) {
        if (const std::string problem = ScreenProblem(o.screen); !problem.empty()) return problem;
    }
    if (line.Given("--seconds")) o.frames = std::max(1, static_cast<int>(o.seconds * 60.0));
    o.seeded = line.Given("--seed");
    if (o.screenshot.empty()) return "";
    if (o.headless) return "--screenshot needs a window (drop --headless)";
    if (o.frames == 0) o.frames = 1;
    const std::string problem = app::ScreenshotPathProblem(o.screenshot);
    return problem.empty() ? "" : "--screenshot " + o.screenshot + ": " + problem;
}

// The game scene is up once the first frame has run: from here on only a --log run keeps writing the log.
void EndStartUp(const Options& options) {
    if (!options.log) engine::Log::SetEnabled(false);
}

void OpenScene(engine::Engine& engine, const Options& options) {
#if TARVELO_HAS_GAME_SCENE
    game::RegisterGameScene(engine.Scenes(), options.screen);
    engine.Scenes().LoadScene(game::kGameSceneBuildIndex);
#else
    (void)engine;
    (void)options;
    engine::Log::Warning("[App] this build has no game scene: the window shows an empty arena");
#endif
}

int RunHeadless(const Options& options) {
    engine::HeadlessHarness::Options harnessOptions;
    harnessOptions.seed = options.seeded ? options.seed : static_cast<unsigned long long>(std::time(nullptr));
    engine::HeadlessHarness harness(harnessOptions);
    engine::Engine& engine = harness.GetEngine();
    engine::audio::AudioDevice::InstallNull(engine, TARVELO_ASSETS_DIR);
    engine::render::Renderer::Install(engine, std::make_unique<engine::render::NullRenderer>());
    OnlineBackend online(options.backendUrl, engine::DataDirectory::Path());
    OpenScene(engine, options);

    const int frames = options.frames > 0 ? options.frames : 180;
    std::printf("Tarvelo runs headless: %d frames at 60 fps, player data in %s\n", frames,
                engine::DataDirectory::Path().c_str());
    std::fflush(stdout);
    auto next = Clock::now();
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        harness.Step();
        if (i == 0) EndStartUp(options);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    std::printf("Tarvelo stopped after %lld frames.\n", harness.FramesRun());
    return 0;
}

int RunWindow(const Options& options, Clock::time_point started) {
    // The arena's look and the renderer's own textures and meshes are made, and the in-process backend starts,
    // while the window opens.
#if TARVELO_HAS_GAME_SCENE
    const engine::render::LookMaker look = game::look::ArenaLook::Make;
#else
    const engine::render::LookMaker look;
#endif
    const auto assets = engine::render::StartupAssets::Begin(engine::render::UiPass::DefaultAssetsFolder(), look);
    OnlineBackend::ServerStart serverStart(options.backendUrl, engine::DataDirectory::Path());
    engine::SdlPlatform::Options windowOptions;
    windowOptions.api = options.gles ? engine::SdlPlatform::GraphicsApi::OpenGlEs30
                                     : engine::SdlPlatform::GraphicsApi::OpenGl33Core;
    std::unique_ptr<engine::SdlPlatform> platform = engine::SdlPlatform::Create(windowOptions);
    if (!platform) {
        std::fputs("tarvelo: no window could be opened (see the log above); --headless runs without one\n", stderr);
        return 1;
    }
    engine::Platform::SetCurrent(platform.get());
    engine::Random::SetIntSource(nullptr);
    engine::Random::Seed(options.seeded ? options.seed : static_cast<unsigned long long>(std::time(nullptr)));

    int status = 0;
    {
        engine::Engine engine;
        engine::InstallEngineSubsystems(engine);
        engine::audio::AudioDevice::Install(engine, TARVELO_ASSETS_DIR);
        services::Haptics::SetRumbleHook([](float low, float high, int ms) {
            return engine::Platform::Current().Rumble(low, high, ms);
        });
        const auto profile = platform->Api() == engine::SdlPlatform::GraphicsApi::OpenGlEs30
                                 ? engine::render::GlProfile::Gles30
                                 : engine::render::GlProfile::Gl33Core;
        engine::render::GlRenderer::Options rendererOptions;
        rendererOptions.profile = profile;
        rendererOptions.assets = assets;
        std::unique_ptr<engine::render::GlRenderer> made = engine::render::GlRenderer::Create(rendererOptions);
        if (!made) {
            std::fputs("tarvelo: the renderer could not start (see the log above)\n", stderr);
            status = 1;
        } else {
            engine::render::Renderer& renderer = engine::render::Renderer::Install(engine, std::move(made));
            engine::render::UiPass::Options uiOptions;
            uiOptions.assets = assets;
            renderer.AddPass(std::make_unique<engine::render::UiPass>(uiOptions));
            OnlineBackend online(options.backendUrl, engine::DataDirectory::Path(), std::move(serverStart));
            OpenScene(engine, options);

            // A screenshot run is repeatable: every frame is exactly 1/60 s and nothing waits.
            const bool virtualClock = !options.screenshot.empty();
            bool screenshotWritten = false;
            double frameSeconds = 1.0 / 60.0;
            for (int frame = 0; !engine.QuitRequested() && (options.frames == 0 || frame < options.frames); ++frame) {
                platform->PollEvents(engine);
                engine.Step(frameSeconds);
                // Read back before the swap, the only time the frame's pixels are there.
                if (!options.screenshot.empty() && frame + 1 == options.frames) {
                    screenshotWritten = engine::render::PngFile::Write(options.screenshot, renderer.ReadPixels());
                }
                platform->SwapWindow();
                if (frame == 0) {
                    EndStartUp(options);
                    // Printed, not logged: the log is off from here on in most runs.
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                    std::printf("Tarvelo: first frame presented %.0f ms after start\n", ms);
                    std::fflush(stdout);
                }
                frameSeconds = virtualClock ? 1.0 / 60.0 : platform->WaitForNextFrame(engine.TargetFrameRate());
            }
            if (screenshotWritten) {
                std::printf("Tarvelo wrote %s\n", options.screenshot.c_str());
            } else if (!options.screenshot.empty()) {
                std::fprintf(stderr, "tarvelo: no screenshot written to %s%s\n", options.screenshot.c_str(),
                             options.log ? " (see the log above)" : " (--log says why)");
                status = 1;
            }
        }
        services::Haptics::SetRumbleHook({});
    }
    engine::Platform::SetCurrent(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    Options options;
    app::CommandLine line("tarvelo", kUsage);
    Declare(line, options);
    if (!line.Parse(argc, argv)) return line.Refuse();
    if (const std::string fault = Settle(line, options); !fault.empty()) return line.UsageError(fault);
    if (!options.dataDir.empty()) engine::DataDirectory::SetOverride(options.dataDir);
    if (options.backendUrl.empty()) {
        if (const char* env = std::getenv("TARVELO_BACKEND_URL")) options.backendUrl = env;
    }

    const std::string dataDir = engine::DataDirectory::Path();
    engine::PreferenceStore::Open(dataDir + "/" + engine::PreferenceStore::kDefaultFileName);
    const int status = options.headless ? RunHeadless(options) : RunWindow(options, started);
    engine::PreferenceStore::Current().Save();
    return status;
}
