// The built apps started as a player starts them, as child processes: a command line they cannot run stops them
// before any frame with a line saying why, a screenshot goes only where a PNG file can be written, and the
// engine's log goes quiet after start-up unless --log keeps it on. Every run keeps its player data in the
// test's own folder (TARVELO_DATA_DIR).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Launched {
    int code = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// One shell word, whatever the text holds.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class AppLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        mRoot = fs::temp_directory_path() / ("tarvelo-app-" + std::to_string(random()));
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    enum class Display { None, Offscreen };

    Launched Launch(const char* program, const std::vector<std::string>& args, Display display = Display::None) {
        std::string command = "TARVELO_DATA_DIR=" + Quoted((mRoot / "data").string());
        // The GL driver unloads with allocations the leak checker then cannot place; the game's own leaks are
        // looked for by the in-process tests.
        if (display == Display::Offscreen) command += " SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";
        command += " " + Quoted(program);
        for (const std::string& arg : args) command += " " + Quoted(arg);
        const fs::path out = mRoot / "stdout.txt";
        const fs::path err = mRoot / "stderr.txt";
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        Launched launched;
        launched.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        launched.out = ReadAll(out);
        launched.err = ReadAll(err);
        return launched;
    }

    fs::path mRoot;
};

TEST_F(AppLaunchTest, ABadNumberIsAUsageErrorBeforeAnyFrame) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string firstLine;
        std::string usage;
    };
    const Case cases[] = {
        {TARVELO_APP,
         {"--headless", "--frames", "-1"},
         "tarvelo: --frames takes a whole number from 1 to 2147483647, not \"-1\"",
         "Usage: tarvelo "},
        {TARVELO_APP,
         {"--headless", "--seed", "abc"},
         "tarvelo: --seed takes a whole number from 0 to 18446744073709551615, not \"abc\"",
         "Usage: tarvelo "},
        {TARVELO_BOT_APP,
         {"--shots", "3", "--seed", "12x"},
         "tarvelo-bot: --seed takes a whole number from 0 to 18446744073709551615, not \"12x\"",
         "Usage: tarvelo-bot "},
        {TARVELO_BOT_APP,
         {"--strategy", "sideways", "--games", "1"},
         "tarvelo-bot: --strategy takes random, straight or greedy, not \"sideways\"",
         "Usage: tarvelo-bot "},
        {TARVELO_BOT_APP,
         {"--games", "0"},
         "tarvelo-bot: --games takes a whole number from 1 to 2147483647, not \"0\"",
         "Usage: tarvelo-bot "},
        {TARVELO_BOT_APP,
         {"--games", "2", "--revive", "-1"},
         "tarvelo-bot: --revive takes a whole number from 0 to 2147483647, not \"-1\"",
         "Usage: tarvelo-bot "},
    };
    for (const Case& c : cases) {
        const Launched run = Launch(c.program, c.args);
        EXPECT_EQ(run.code, 2) << c.firstLine;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_NE(run.err.find(c.usage), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.firstLine;
    }

    const Launched help = Launch(TARVELO_APP, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: tarvelo ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--log"), std::string::npos) << help.out;
}

// Short games (capped at 20 shots, so each ends through the pause menu's restart) keep the run quick; the
// restart checks run from the third game on.
TEST_F(AppLaunchTest, TheBotPlaysWholeGamesWithEachStrategyAndAFixedSeedGivesTheSameTable) {
    std::string tables[3];
    const char* strategies[] = {"random", "straight", "greedy"};
    for (int i = 0; i < 3; ++i) {
        const std::string strategy = strategies[i];
        const std::vector<std::string> args{"--strategy", strategy, "--games", "3", "--shots", "20", "--seed", "7"};
        const Launched run = Launch(TARVELO_BOT_APP, args);
        EXPECT_EQ(run.code, 0) << strategy << "\n" << run.out << run.err;
        EXPECT_EQ(run.out.rfind("strategy " + strategy +
                                    ": 3 games, 0 lost, 3 stopped at the shot cap\n"
                                    "  shots per game: mean 20.0, p10 20, p50 20, p90 20\n",
                                0),
                  0u)
            << run.out;
        EXPECT_NE(run.out.find("  invariants: all held, restarts included\ngames 3, shots 60, "), std::string::npos)
            << run.out;
        tables[i] = run.out.substr(run.out.find('\n'));
        EXPECT_EQ(Launch(TARVELO_BOT_APP, args).out, run.out) << strategy;
    }
    // How the bot aims shows in what it builds.
    EXPECT_NE(tables[0], tables[1]);
    EXPECT_NE(tables[1], tables[2]);
}

TEST_F(AppLaunchTest, WithoutGamesTheBotShootsTheShotsAskedForAndPrintsNoTable) {
    const Launched run = Launch(TARVELO_BOT_APP, {"--shots", "30", "--seed", "3"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("games 1, shots 30, ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("strategy"), std::string::npos) << run.out;
}

TEST_F(AppLaunchTest, AScreenshotPathThatCannotTakeThePngStopsTheRunBeforeAnyFrame) {
    fs::create_directories(mRoot / "empty");
    fs::create_directories(mRoot / "full");
    std::ofstream(mRoot / "full" / "kept.txt") << "kept";
    std::ofstream(mRoot / "notes.txt") << "notes";
    struct Case {
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {(mRoot / "empty").string(), "it is a folder"},
        {(mRoot / "full").string(), "it is a folder"},
        {(mRoot / "missing" / "shot.png").string(), "the folder " + (mRoot / "missing").string() + " does not exist"},
        {(mRoot / "notes.txt" / "shot.png").string(), (mRoot / "notes.txt").string() + " is not a folder"},
        {"/proc/tarvelo-shot.png", "it cannot be written"},
    };
    for (const Case& c : cases) {
        const Launched run = Launch(TARVELO_APP, {"--frames", "1", "--screenshot", c.path}, Display::Offscreen);
        EXPECT_EQ(run.code, 2) << c.path;
        EXPECT_EQ(run.err.rfind("tarvelo: --screenshot " + c.path + ": " + c.problem, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << c.path;
    }
    EXPECT_TRUE(fs::is_directory(mRoot / "empty"));
    EXPECT_TRUE(fs::is_empty(mRoot / "empty"));
    EXPECT_EQ(ReadAll(mRoot / "full" / "kept.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot / "full"), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadAll(mRoot / "notes.txt"), "notes");
    EXPECT_FALSE(fs::exists(mRoot / "missing"));
}

TEST_F(AppLaunchTest, AScreenshotRunReplacesTheFileWithItsLastFrame) {
    const fs::path shot = mRoot / "shot.png";
    std::ofstream(shot) << "an older file";
    const Launched run =
        Launch(TARVELO_APP, {"--frames", "2", "--seed", "5", "--screenshot", shot.string()}, Display::Offscreen);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Tarvelo wrote " + shot.string() + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadAll(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// --screen opens a pop-up in Home's place: its screenshot is another picture than Home's at the same frame
// and seed. A name no pop-up bears stops the run before any frame, with the names it could have been.
TEST_F(AppLaunchTest, AScreenRunShowsThatPopupAndAnUnknownNameIsAUsageError) {
    const Launched unknown = Launch(TARVELO_APP, {"--headless", "--screen", "Settings"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "tarvelo: --screen takes Home, Shop, Continue, GameOver, Terminate, Pause, Compliment, Rating, "
              "Leaderboard, Tournament, NameInput, SuggestLogin, StateSetting, ShopBoom or ShopRainbow, not "
              "\"Settings\"");
    EXPECT_NE(unknown.err.find("Usage: tarvelo "), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");

    std::string pictures[2];
    const char* screens[] = {"Home", "Pause"};
    for (int i = 0; i < 2; ++i) {
        const fs::path shot = mRoot / (std::string(screens[i]) + ".png");
        const Launched run = Launch(
            TARVELO_APP, {"--frames", "30", "--seed", "5", "--screen", screens[i], "--screenshot", shot.string()},
            Display::Offscreen);
        EXPECT_EQ(run.code, 0) << run.err;
        pictures[i] = ReadAll(shot);
        EXPECT_EQ(pictures[i].substr(0, 8), "\x89PNG\r\n\x1a\n") << screens[i];
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

TEST_F(AppLaunchTest, TheLogGoesQuietAfterStartUpUnlessAsked) {
    // The in-process backend says it runs while the game starts, and that it stopped when the game ends.
    const Launched quiet = Launch(TARVELO_APP, {"--headless", "--frames", "1"});
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_NE(quiet.err.find("[App] backend running in-process"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("server.stopped"), std::string::npos) << quiet.err;

    const Launched heard = Launch(TARVELO_APP, {"--headless", "--frames", "1", "--log"});
    EXPECT_EQ(heard.code, 0) << heard.err;
    EXPECT_NE(heard.err.find("server.stopped"), std::string::npos) << heard.err;
}

// A backend database that is not one would keep the player offline on every later start: the game moves it
// aside (kept for inspection), says so, and its backend serves from a fresh one.
TEST_F(AppLaunchTest, AnUnusableBackendDatabaseIsMovedAsideAndAFreshOneServes) {
    const fs::path data = mRoot / "data";
    fs::create_directories(data);
    const std::string garbage(8192, '#');
    std::ofstream(data / "backend.sqlite", std::ios::binary) << garbage;

    const Launched run = Launch(TARVELO_APP, {"--headless", "--frames", "1"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("storage.corrupt_moved_aside"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[App] backend running in-process"), std::string::npos) << run.err;
    std::vector<fs::path> moved;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().rfind("backend.sqlite.corrupt-", 0) == 0) moved.push_back(entry.path());
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadAll(moved[0]), garbage);
    EXPECT_NE(ReadAll(data / "backend.sqlite"), garbage);
}

}  // namespace
