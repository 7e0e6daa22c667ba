// tarvelo-bot: plays whole games of Tarvelo headless, as fast as the machine allows, with one of the
// strategies of BotStrategy.h, and checks the game's invariants after every frame (see BotPlayer.h). With
// --games it prints the strategy's table over those games (BotReport.h). Its last line sums the run up; it
// exits with 1 and names the broken invariant when one breaks, with 2 on bad arguments. The engine's log goes quiet
// once the game scene is up, unless --log keeps it on.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/common/CommandLine.h"
#include "app/tarvelo-bot/BotPlayer.h"
#include "app/tarvelo-bot/BotReport.h"
#include "app/tarvelo-bot/BotStrategy.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/SaveGameManager.h"
#include "game/scenes/GameScene.h"

namespace {

// Without --games, the bot buys this many revives per game (so that games still end); with it, none unless
// --revive says so, since a table of whole games should show how long a game lasts on its own.
constexpr int kShotRunRevives = 3;

struct Options {
    int shots = 1000;
    int games = 0;
    int revives = 0;
    std::string strategy = "greedy";
    unsigned long long seed = 1;
    std::string dataDir;
    bool log = false;
};

constexpr const char* kUsage =
    "Usage: tarvelo-bot [--strategy random|straight|greedy] [--games N] [--shots N] [--revive K] [--seed S]\n"
    "                   [--data-dir DIR] [--log]\n"
    "  --strategy S   how the bot aims: random (anywhere), straight (never), greedy (at the nearest cube of\n"
    "                 the same value, else the lowest pile; the default)\n"
    "  --games N      whole games to play, back to back, then print the strategy's table\n"
    "  --shots N      cubes to shoot before stopping (default 1000); with --games, the most in one game\n"
    "  --revive K     revives to buy with coins per game while they last (default 3; 0 with --games)\n"
    "  --seed S       the random seed of the run (default 1)\n"
    "  --data-dir DIR the player's data (default: a fresh directory removed afterwards)\n"
    "  --log          keep the engine's log on after start-up\n";

}  // namespace

int main(int argc, char** argv) {
    Options options;
    app::CommandLine line("tarvelo-bot", kUsage);
    line.AddText("--strategy", "random, straight or greedy", options.strategy);
    line.AddWhole("--games", 1, std::numeric_limits<int>::max(), options.games);
    line.AddWhole("--shots", 1, std::numeric_limits<int>::max(), options.shots);
    line.AddWhole("--revive", 0, std::numeric_limits<int>::max(), options.revives);
    line.AddWhole("--seed", 0ULL, std::numeric_limits<unsigned long long>::max(), options.seed);
    line.AddText("--data-dir", "a folder", options.dataDir);
    line.AddSwitch("--log", options.log);
    if (!line.Parse(argc, argv)) return line.Refuse();
    game::BotPlayer::Options play;
    if (!game::ParseBotStrategy(options.strategy, play.strategy)) {
        return line.UsageError("--strategy takes random, straight or greedy, not \"" + options.strategy + "\"");
    }
    play.games = options.games;
    play.shots = options.shots;
    play.revives = line.Given("--revive") ? options.revives : options.games > 0 ? 0 : kShotRunRevives;
    play.seed = options.seed;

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
    std::vector<game::GameRecord> games;
    std::string broken;
    {
        engine::HeadlessHarness::Options harnessOptions;
        harnessOptions.seed = options.seed;
        engine::HeadlessHarness harness(harnessOptions);
        game::RegisterGameScene(harness.GetEngine().Scenes());
        harness.GetEngine().Scenes().LoadScene(game::kGameSceneBuildIndex);
        harness.Step();
        if (!options.log) engine::Log::SetEnabled(false);
        game::BotPlayer bot(harness, play);
        ok = bot.Play();
        summary = bot.Result();
        games = bot.Games();
        broken = bot.Broken();
        game::SaveGameManager::I().Save(true, true, true);
    }
    engine::PreferenceStore::CloseCurrent();
    if (!scratch.empty()) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    if (options.games > 0) {
        std::fputs(game::FormatReport(options.strategy, games).c_str(), stdout);
        if (ok) std::printf("  invariants: all held, restarts included\n");
    }
    if (!ok) std::printf("tarvelo-bot: invariant broken after %d shots: %s\n", summary.shots, broken.c_str());
    std::printf("games %d, shots %d, merges %d, highest cube %.0f, best score %.0f, frames %lld\n", summary.games,
                summary.shots, summary.merges, std::pow(2.0, summary.highestIndex + 1), summary.bestScore,
                summary.frames);
    return ok ? 0 : 1;
}
