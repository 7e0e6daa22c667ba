// tarvelo-bot: plays whole games of Tarvelo headless, as fast as the machine allows, and checks the
// game's invariants after every frame (see BotPlayer.h). Its last line sums the run up; it exits with 1
// and names the broken invariant when one breaks, with 2 on bad arguments. The engine's log goes quiet once
// the game scene is up, unless --log keeps it on.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "app/common/CommandLine.h"
#include "app/tarvelo-bot/BotPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/SaveGameManager.h"
#include "game/scenes/GameScene.h"

namespace {

struct Options {
    int shots = 1000;
    unsigned long long seed = 1;
    std::string dataDir;
    bool log = false;
};

constexpr const char* kUsage =
    "Usage: tarvelo-bot [--shots N] [--seed S] [--data-dir DIR] [--log]\n"
    "  --shots N      cubes to shoot before stopping (default 1000)\n"
    "  --seed S       the random seed of the run (default 1)\n"
    "  --data-dir DIR the player's data (default: a fresh directory removed afterwards)\n"
    "  --log          keep the engine's log on after start-up\n";

}  // namespace

int main(int argc, char** argv) {
    Options options;
    app::CommandLine line("tarvelo-bot", kUsage);
    line.AddWhole("--shots", 1, std::numeric_limits<int>::max(), options.shots);
    line.AddWhole("--seed", 0ULL, std::numeric_limits<unsigned long long>::max(), options.seed);
    line.AddText("--data-dir", "a folder", options.dataDir);
    line.AddSwitch("--log", options.log);
    if (!line.Parse(argc, argv)) return line.Refuse();

    namespace fs = std::filesystem;
    fs::path scratch;
    if (options.dataDir.empty()) {
        std::random_device random;
        scratch = fs::temp_directory_path() / ("tarvelo-bot-" + std::to_string(random()));
        options.dataDir = scratch.string();
    }
    engine::DataDirectory::SetOverride(options.dataDir);
    engine::PreferenceStore::Open(engine::DataDirectory::Path() + "/" + engine::PreferenceStore::kDefaultFileName);

    bool ok = false;
    game::BotPlayer::Summary summary;
    std::string broken;
    {
        engine::HeadlessHarness::Options harnessOptions;
        harnessOptions.seed = options.seed;
        engine::HeadlessHarness harness(harnessOptions);
        game::RegisterGameScene(harness.GetEngine().Scenes());
        harness.GetEngine().Scenes().LoadScene(game::kGameSceneBuildIndex);
        harness.Step();
        if (!options.log) engine::Log::SetEnabled(false);
        game::BotPlayer bot(harness);
        ok = bot.Play(options.shots);
        summary = bot.Result();
        broken = bot.Broken();
        game::SaveGameManager::I().Save(true, true, true);
    }
    engine::PreferenceStore::CloseCurrent();
    if (!scratch.empty()) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    if (!ok) std::printf("tarvelo-bot: invariant broken after %d shots: %s\n", summary.shots, broken.c_str());
    std::printf("games %d, shots %d, merges %d, highest cube %.0f, best score %.0f, frames %lld\n", summary.games,
                summary.shots, summary.merges, std::pow(2.0, summary.highestIndex + 1), summary.bestScore,
                summary.frames);
    return ok ? 0 : 1;
}
