// The game's entry point in a web page: the game scene on a full-screen WebGL2 canvas (the GLES 3.0 renderer),
// one frame per animation frame of the browser. The page has no command line and no backend yet: it plays
// offline, with the player's data in the page's own file system.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/harness/EngineSetup.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StartupAssets.h"
#include "engine/render/UiPass.h"
#include "engine/store/PreferenceStore.h"
#include "game/look/ArenaLook.h"
#include "game/scenes/GameScene.h"
#include "services/haptics/Haptics.h"

namespace {

using Clock = std::chrono::steady_clock;

// Everything the frames use: it lives as long as the page.
struct Game {
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    bool firstFrameDrawn = false;
};

}  // namespace

int main() {
    const Clock::time_point started = Clock::now();
    engine::PreferenceStore::Open(engine::DataDirectory::Path() + "/" + engine::PreferenceStore::kDefaultFileName);
    const auto assets = engine::render::StartupAssets::Begin(engine::render::UiPass::DefaultAssetsFolder(),
                                                             game::look::ArenaLook::Make);

    engine::SdlPlatform::Options windowOptions;
    windowOptions.api = engine::SdlPlatform::GraphicsApi::OpenGlEs30;
    windowOptions.width = engine::BrowserLoop::PageWidth();
    windowOptions.height = engine::BrowserLoop::PageHeight();
    auto* game = new Game;
    game->platform = engine::SdlPlatform::Create(windowOptions);
    if (!game->platform) {
        std::fputs("tarvelo: no WebGL2 canvas could be had (see the log above)\n", stderr);
        return 1;
    }
    engine::Platform::SetCurrent(game->platform.get());
    engine::Random::SetIntSource(nullptr);
    engine::Random::Seed(static_cast<unsigned long long>(std::time(nullptr)));

    game->engine = std::make_unique<engine::Engine>();
    engine::Engine& engine = *game->engine;
    engine::InstallEngineSubsystems(engine);
    engine::audio::AudioDevice::Install(engine, TARVELO_ASSETS_DIR);
    services::Haptics::SetRumbleHook(
        [](float low, float high, int ms) { return engine::Platform::Current().Rumble(low, high, ms); });
    engine::render::GlRenderer::Options rendererOptions;
    rendererOptions.profile = engine::render::GlProfile::Gles30;
    rendererOptions.assets = assets;
    std::unique_ptr<engine::render::GlRenderer> made = engine::render::GlRenderer::Create(rendererOptions);
    if (!made) {
        std::fputs("tarvelo: the renderer could not start (see the log above)\n", stderr);
        return 1;
    }
    engine::render::Renderer& renderer = engine::render::Renderer::Install(engine, std::move(made));
    engine::render::UiPass::Options uiOptions;
    uiOptions.assets = assets;
    renderer.AddPass(std::make_unique<engine::render::UiPass>(uiOptions));
    game::RegisterGameScene(engine.Scenes());
    engine.Scenes().LoadScene(game::kGameSceneBuildIndex);

    engine::BrowserLoop::Run([game, started](double seconds) {
        game->platform->PollEvents(*game->engine);
        game->engine->Step(seconds);
        game->platform->SwapWindow();
        if (!game->firstFrameDrawn) {
            game->firstFrameDrawn = true;
            // The page's loading bar and the tests wait for this line.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            std::printf("Tarvelo: first frame presented %.0f ms after start\n", ms);
            std::fflush(stdout);
            engine::Log::SetEnabled(false);
        }
        return !game->engine->QuitRequested();
    });
}
