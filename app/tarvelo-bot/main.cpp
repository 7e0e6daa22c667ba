// tarvelo-bot: plays whole games of Tarvelo headless, as fast as the machine allows, and checks the
// game's invariants after every frame (see BotPlayer.h). Its last line sums the run up; it exits with 1
// and names the broken invariant when one breaks, with 2 on bad arguments.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "app/tarvelo-bot/BotPlayer.h"
#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/SaveGameManager.h"
#include "game/scenes/GameScene.h"

namespace {

// An empty dataDir asks for a temporary directory, and a non-empty error stops the run before any
// directory or store is touched.
struct Options {
    int shots = 1000;
    unsigned long long seed = 1;
    std::string dataDir;
    bool help = false;
    std::string error;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an option. At the end
        // of the line it records an error and returns null, leaving the default in place.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                o.error = std::string(arg) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--shots") {
            if (const char* v = value()) o.shots = std::atoi(v);
        } else if (arg == "--seed") {
            if (const char* v = value()) o.seed = std::strtoull(v, nullptr, 10);
        } else if (arg == "--data-dir") {
            if (const char* v = value()) o.dataDir = v;
        } else {
            o.error = "unknown option " + std::string(arg);
        }
    }
    // atoi gives 0 for text that is no number, so such input, like a negative count, becomes one
    // shot.
    if (o.shots < 1) o.shots = 1;
    return o;
}

constexpr const char* kUsage =
    "Usage: tarvelo-bot [--shots N] [--seed S] [--data-dir DIR]\n"
    "  --shots N      cubes to shoot before stopping (default 1000)\n"
    "  --seed S       the random seed of the run (default 1)\n"
    "  --data-dir DIR the player's data (default: a fresh directory removed afterwards)\n";

}  // namespace

int main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "tarvelo-bot: %s\n%s", options.error.c_str(), kUsage);
        return 2;
    }

    namespace fs = std::filesystem;
    // Stays empty when the user named a directory. The removal at the end depends on that: only a
    // directory chosen here is deleted.
    fs::path scratch;
    if (options.dataDir.empty()) {
        std::random_device random;
        scratch = fs::temp_directory_path() / ("tarvelo-bot-" + std::to_string(random()));
        options.dataDir = scratch.string();
    }
    // The override must come first, because the next line builds the store's file name from Path.
    engine::DataDirectory::SetOverride(options.dataDir);
    engine::PreferenceStore::Open(engine::DataDirectory::Path() + "/" + engine::PreferenceStore::kDefaultFileName);

    bool ok = false;
    // The results are declared outside the block because the bot and the harness are destroyed at
    // its end.
    game::BotPlayer::Summary summary;
    std::string broken;
    {
        engine::HeadlessHarness::Options harnessOptions;
        harnessOptions.seed = options.seed;
        engine::HeadlessHarness harness(harnessOptions);
        game::RegisterGameScene(harness.GetEngine().Scenes());
        harness.GetEngine().Scenes().LoadScene(game::kGameSceneBuildIndex);
        // This frame runs before the bot exists, so no invariant is checked after it.
        harness.Step();
        game::BotPlayer bot(harness);
        ok = bot.Play(options.shots);
        summary = bot.Result();
        broken = bot.Broken();
        // Saves while the engine is alive and the store still open, also after a broken invariant.
        game::SaveGameManager::I().Save(true, true, true);
    }
    // The store is closed before the directory holding its file is removed.
    engine::PreferenceStore::CloseCurrent();
    if (!scratch.empty()) {
        std::error_code ignored;
        // With an error code the removal does not throw on a file system error, and the run's own
        // result still decides the exit status.
        fs::remove_all(scratch, ignored);
    }

    if (!ok) std::printf("tarvelo-bot: invariant broken after %d shots: %s\n", summary.shots, broken.c_str());
    // The index is printed as the cube's face value: index 10 becomes 2048.
    std::printf("games %d, shots %d, merges %d, highest cube %.0f, best score %.0f, frames %lld\n", summary.games,
                summary.shots, summary.merges, std::pow(2.0, summary.highestIndex + 1), summary.bestScore,
                summary.frames);
    return ok ? 0 : 1;
}
