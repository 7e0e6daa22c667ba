// Remote configuration: `tarvelo-server config` commands and GET /v1/config with its version tag.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "server/api/Cli.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

// Runs one command line in this process and returns its exit code. String streams stand in for the
// console, so a test can read what was printed. Text is copied only to the pointers that are
// given, and it replaces what the string held before.
int RunCli(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream outText, errText;
    const int code = Cli::Run(args, outText, errText, [](Server&) {});
    if (out) *out = outText.str();
    if (err) *err = errText.str();
    return code;
}

// Follows the version through the whole test: a new database lists version 1, two accepted changes
// bring it to 3, and the four refused ones leave it there.
TEST(ConfigProtocolTest, CommandLineChangesReachClientsWithANewVersion) {
    TestServer server;
    const std::string& db = server.Options().databasePath;
    // The commands work on the database a server made; they never make one.
    server.Start();
    // From here until the second Start the commands have the database file to themselves. The
    // change made against a running server comes at the end of the test.
    server.Stop();
    std::string listed;
    ASSERT_EQ(RunCli({"config", "list", "--db", db}, &listed), 0);
    // The newline is part of the search, so a version such as 10 or 12 cannot pass for 1.
    EXPECT_NE(listed.find("version 1\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("TimeBetween2IntersGameplay = 119\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("AutoFindNextBlock = true\n"), std::string::npos) << listed;

    ASSERT_EQ(RunCli({"config", "set", "TimeBetween2IntersGameplay", "90", "--db", db}), 0);
    ASSERT_EQ(RunCli({"config", "set", "NewGameList",
                      R"([{"Id":"com.example.a","Name":"A","LogoLink":"https://example.com/a.png"}])", "--db", db}),
              0);
    struct Refused {
        const char* key;
        const char* value;
    };
    // Each entry breaks a different rule: a fraction for a setting that holds 29, a word other
    // than true or false, an object where a list belongs, and a key with a space in it. The exit
    // code is 1, since the command itself is well formed and only its value or key is refused.
    for (const Refused& bad : {Refused{"TimeBetween2IntersGeneral", "29.5"}, Refused{"AutoFindNextBlock", "yes"},
                               Refused{"NewGameList", R"({"Id":"x"})"}, Refused{"bad key", "1"}}) {
        std::string err;
        EXPECT_EQ(RunCli({"config", "set", bad.key, bad.value, "--db", db}, nullptr, &err), 1) << bad.key;
        EXPECT_FALSE(err.empty());
    }

    server.Start();
    const Reply config = server.Get("/v1/config");
    ASSERT_EQ(config.status, 200) << config.body;
    // The version is sent as a string. It is 1 plus the two accepted changes, so a refused change
    // that still counted would show up here.
    EXPECT_EQ(config.json.Find("version")->AsString(), "3");
    const engine::json::Value* values = config.json.Find("values");
    EXPECT_EQ(values->Find("TimeBetween2IntersGameplay")->AsString(), "90");
    // Still 29: the refused 29.5 was neither stored nor rounded.
    EXPECT_EQ(values->Find("TimeBetween2IntersGeneral")->AsString(), "29");
    EXPECT_EQ(values->Find("NewGameList")->AsString().substr(0, 9), R"([{"Id":"c)");
    // The tag is the version inside double quotes, and the quotes belong to the header value. A
    // client has to send them back in If-None-Match, as the next request does.
    EXPECT_EQ(config.headers.at("ETag"), "\"3\"");

    EXPECT_EQ(server.Get("/v1/config", "", {{"If-None-Match", "\"3\""}}).status, 304);
    // A change while the server runs is served at once.
    ASSERT_EQ(RunCli({"config", "set", "AutoFindNextBlock", "false", "--db", db}), 0);
    // The same tag that got a 304 above now gets a full reply, because the change moved the
    // version past 3.
    const Reply changed = server.Get("/v1/config", "", {{"If-None-Match", "\"3\""}});
    ASSERT_EQ(changed.status, 200);
    EXPECT_EQ(changed.json.Find("values")->Find("AutoFindNextBlock")->AsString(), "false");
}

// Exit code 2 means that the command line was not understood, as opposed to 1 for a command that
// was understood but failed. No database is named here, yet the code is 2 and not 1.
TEST(ConfigProtocolTest, CommandLineRefusesUnknownCommandsAndOptions) {
    EXPECT_EQ(RunCli({"config", "frobnicate"}), 2);
    EXPECT_EQ(RunCli({"--no-such-flag"}), 2);
    EXPECT_EQ(RunCli({"launch"}), 2);
}

// The help text is compared literally, so a changed default or wording in it has to be changed
// here as well.
TEST(ConfigProtocolTest, HelpNamesEveryDefaultAndWarnsOfDevelopmentSignIn) {
    std::string out;
    EXPECT_EQ(RunCli({"--help"}, &out), 0);
    for (const char* expected :
         {"config set KEY VALUE", "default 127.0.0.1:8080", "default tarvelo.db",
          "default the database path + \"-keys\"", "default 0 (one per core, at least 8)", "0 for no limit, default 50",
          "at once, default 100", "(logged by default)",
          "--dev-signin           off by default. WARNING: lets anyone sign in as any account"}) {
        EXPECT_NE(out.find(expected), std::string::npos) << expected << " in:\n" << out;
    }
}

// An operator who forgets --db must hear so, not read the defaults of a database just made in the working folder.
TEST(ConfigProtocolTest, CommandsWithoutADatabaseCreateNone) {
    // This server is never started. It only provides a folder in which no database has been made.
    TestServer server;
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process. Moving it makes a relative default such as
    // tarvelo.db land where the check below looks. The checks are all EXPECT, not ASSERT, so a
    // failed one still lets the test reach the last line, which puts the old folder back.
    std::filesystem::current_path(server.Directory());
    const std::string missing = server.Directory() + "/missing.db";
    const std::vector<std::string> commands[] = {
        {"config", "list"},
        {"config", "set", "AutoFindNextBlock", "false"},
        {"config", "remove", "AutoFindNextBlock"},
        {"analytics", "report"},
        {"messaging", "send", "ops", "{}"},
        {"config", "list", "--db", missing},
    };
    // The last command does pass --db, but names a file that does not exist. It must fail with the
    // same advice and must not create that file.
    for (const std::vector<std::string>& command : commands) {
        std::string err;
        EXPECT_EQ(RunCli(command, nullptr, &err), 1) << command[0] << " " << command[1];
        EXPECT_NE(err.find("pass --db"), std::string::npos) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(server.Directory() + "/tarvelo.db"));
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::current_path(before);
}

TEST(ConfigProtocolTest, CommandLineRefusesNumbersItCannotUse) {
    struct Case {
        const char* flag;
        const char* value;
        const char* takes;
    };
    const char* threads = "a whole number from 0 to 1024";
    const char* perSecond = "a number of requests a second, 0 (no limit) or more";
    const char* burst = "a number of requests, 1 or more";
    // The whole text has to be a number in range: 5x has a tail, a leading space is refused, and
    // so is hexadecimal. 1025 is one past the limit, while nan and inf are refused although C++
    // number parsers commonly accept them.
    const Case cases[] = {
        {"--threads", "abc", threads},      {"--threads", "2.5", threads},      {"--threads", "-4", threads},
        {"--threads", "1e20", threads},     {"--threads", "0x10", threads},     {"--threads", "1025", threads},
        {"--rate-limit", "nan", perSecond}, {"--rate-limit", "inf", perSecond}, {"--rate-limit", "-1", perSecond},
        {"--rate-limit", " 5", perSecond},  {"--rate-burst", "0.5", burst},     {"--rate-burst", "5x", burst},
    };
    for (const Case& c : cases) {
        std::string err;
        // No --db is given, which alone would end in exit code 1. Getting 2 shows that the options
        // are checked before the database is looked for.
        EXPECT_EQ(RunCli({"config", "list", c.flag, c.value}, nullptr, &err), 2) << c.flag << " " << c.value;
        // Only the start of the error output is compared, for example: --threads takes a whole
        // number from 0 to 1024, not "abc". Whatever is printed after that line is left open.
        const std::string line = std::string(c.flag) + " takes " + c.takes + ", not \"" + c.value + "\"\n";
        EXPECT_EQ(err.substr(0, line.size()), line);
    }

    // Good values still parse: the command goes on to its database.
    TestServer server;
    // Starting the server creates the database that the command below needs.
    server.Start();
    const std::string& db = server.Options().databasePath;
    // 0 is the lowest rate allowed and means no limit. 1.5e1 is 15, so an exponent is accepted as
    // long as the value is in range.
    EXPECT_EQ(RunCli({"config", "list", "--db", db, "--threads", "4", "--rate-limit", "0", "--rate-burst", "1.5e1"}),
              0);
}

}  // namespace
}  // namespace server::testing
