// The game's entry point. By default it opens the window (OpenGL 3.3 core, or GLES 3.0 with --gles) on the
// game scene and runs until the window closes; with SDL_VIDEODRIVER=offscreen the same frames are drawn
// without a display. --headless runs the engine without a window, the null renderer and silent audio.
//
// --frames N stops after N frames. With --screenshot FILE the last frame is also written as a PNG; such a run
// uses the virtual clock (exactly 1/60 s a frame, no waiting), so with --seed it draws the same frames every
// time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "OnlineBackend.h"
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
#include "engine/render/Renderer.h"
#include "engine/render/StartupAssets.h"
#include "engine/render/UiPass.h"
#include "engine/store/PreferenceStore.h"
#include "services/haptics/Haptics.h"
#if TARVELO_HAS_GAME_SCENE
#include "game/look/ArenaLook.h"
#include "game/scenes/GameScene.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int frames = 0;  // 0: until the window closes (headless: 180)
    unsigned long long seed = 0;
    bool seeded = false;
    bool headless = false;
    bool gles = false;
    std::string screenshot;
    std::string backendUrl;  // empty: run the backend in-process
    bool help = false;
    std::string error;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                o.error = std::string(arg) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            if (const char* v = value()) o.frames = std::max(1, std::atoi(v));
        } else if (arg == "--seconds") {
            if (const char* v = value()) o.frames = std::max(1, static_cast<int>(std::atof(v) * 60.0));
        } else if (arg == "--seed") {
            if (const char* v = value()) {
                o.seed = std::strtoull(v, nullptr, 10);
                o.seeded = true;
            }
        } else if (arg == "--data-dir") {
            if (const char* v = value()) engine::DataDirectory::SetOverride(v);
        } else if (arg == "--screenshot") {
            if (const char* v = value()) o.screenshot = v;
        } else if (arg == "--backend") {
            if (const char* v = value()) o.backendUrl = v;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--gles") {
            o.gles = true;
        } else {
            o.error = "unknown option " + std::string(arg);
        }
    }
    if (o.headless && !o.screenshot.empty()) o.error = "--screenshot needs a window (drop --headless)";
    return o;
}

constexpr const char* kUsage =
    "Usage: tarvelo [--headless] [--gles] [--frames N | --seconds S] [--screenshot FILE] [--seed N]\n"
    "               [--data-dir DIR] [--backend URL]\n"
    "  --headless        no window: null renderer, silent audio (default 180 frames)\n"
    "  --gles            draw with OpenGL ES 3.0 instead of OpenGL 3.3 core\n"
    "  --frames N        stop after N frames (default: when the window closes)\n"
    "  --seconds S       stop after S seconds at 60 frames per second\n"
    "  --screenshot FILE write the last frame as a PNG; the run uses a fixed 1/60 s clock\n"
    "  --seed N          fixed random seed for a repeatable game\n"
    "  --data-dir DIR    where the player's data lives (also TARVELO_DATA_DIR)\n"
    "  --backend URL     the backend to use (also TARVELO_BACKEND_URL); default: one run in-process\n"
    "SDL_VIDEODRIVER=offscreen draws without a display.\n";

void OpenScene(engine::Engine& engine) {
#if TARVELO_HAS_GAME_SCENE
    game::RegisterGameScene(engine.Scenes());
    engine.Scenes().LoadScene(game::kGameSceneBuildIndex);
#else
    (void)engine;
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
    OpenScene(engine);

    const int frames = options.frames > 0 ? options.frames : 180;
    std::printf("Tarvelo runs headless: %d frames at 60 fps, player data in %s\n", frames,
                engine::DataDirectory::Path().c_str());
    std::fflush(stdout);
    auto next = Clock::now();
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        harness.Step();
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
            OpenScene(engine);

            // Any older file of that name goes first, so that what is there afterwards is this run's frame.
            std::error_code ignored;
            if (!options.screenshot.empty()) std::filesystem::remove(options.screenshot, ignored);
            // A screenshot run is repeatable: every frame is exactly 1/60 s and nothing waits.
            const bool virtualClock = !options.screenshot.empty();
            double frameSeconds = 1.0 / 60.0;
            for (int frame = 0; !engine.QuitRequested() && (options.frames == 0 || frame < options.frames); ++frame) {
                platform->PollEvents(engine);
                if (!options.screenshot.empty() && frame + 1 == options.frames) {
                    renderer.CaptureNextFrame(options.screenshot);
                }
                engine.Step(frameSeconds);
                platform->SwapWindow();
                if (frame == 0) {
                    // Printed, not logged: the game turns its log off once its scene is up.
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                    std::printf("Tarvelo: first frame presented %.0f ms after start\n", ms);
                    std::fflush(stdout);
                }
                frameSeconds = virtualClock ? 1.0 / 60.0 : platform->WaitForNextFrame(engine.TargetFrameRate());
            }
            if (!options.screenshot.empty()) {
                if (std::filesystem::exists(options.screenshot, ignored)) {
                    std::printf("Tarvelo wrote %s\n", options.screenshot.c_str());
                } else {
                    std::fprintf(stderr, "tarvelo: no screenshot written to %s\n", options.screenshot.c_str());
                    status = 1;
                }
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
    Options options = Parse(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "tarvelo: %s\n%s", options.error.c_str(), kUsage);
        return 2;
    }
    if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
    if (options.backendUrl.empty()) {
        if (const char* env = std::getenv("TARVELO_BACKEND_URL")) options.backendUrl = env;
    }

    const std::string dataDir = engine::DataDirectory::Path();
    engine::PreferenceStore::Open(dataDir + "/" + engine::PreferenceStore::kDefaultFileName);
    const int status = options.headless ? RunHeadless(options) : RunWindow(options, started);
    engine::PreferenceStore::Current().Save();
    return status;
}
