// The tarvelo-adnet command line, run in-process: serving from a settings file, the report read back
// from the ledger after the network has stopped, and the usage faults.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adnet/api/AdnetCli.h"
#include "adnet/api/AdnetServer.h"

namespace adnet {
namespace {

// Runs the command line in-process against a settings file and a ledger in a temporary directory.
// The ledger outlives a single Run, so a test can serve first and report afterwards.
class AdnetCliTest : public ::testing::Test {
protected:
    AdnetCliTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-adnet-cli-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        settingsPath = directory + "/settings.json";
        databasePath = directory + "/adnet.db";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a command reads it. No fill_rate is given; the tests count on such a
        // key being filled.
        std::ofstream(settingsPath) << R"({"apps": [{"app_key": "cli-key", "name": "cli"}]})";
    }
    ~AdnetCliTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    // Serving lasts as long as the wait callback runs, so a test does its client work inside it.
    // The default returns at once, which lets serve end by itself; report has no use for it.
    int Run(
        const std::vector<std::string>& args,
        const AdnetCli::WaitForStop& wait = [](AdnetServer&, const AdnetCli::Reload&) {}) {
        // Emptied first, so that out and err hold the text of the latest Run only.
        out.str({});
        err.str({});
        return AdnetCli::Run(args, out, err, wait);
    }

    std::string directory;
    std::string settingsPath;
    std::string databasePath;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(AdnetCliTest, ReportShowsWhatTheServedAppsDid) {
    // A failed ASSERT in here leaves only this lambda; Run still returns and the test goes on to
    // the report checks.
    const auto play = [](AdnetServer& network, const AdnetCli::Reload&) {
        httplib::Client client("127.0.0.1", network.Port());
        for (const char* unit : {"rewarded_video", "banner"}) {
            httplib::Result ad =
                client.Post("/v1/ads/request", std::string(R"({"app_key": "cli-key", "ad_unit": ")") + unit + "\"}",
                            "application/json");
            ASSERT_TRUE(ad);
            // The marker is 9 characters long with its quotes and colon, so adding 9 lands on the
            // first character of the id, and the next 20 are taken as the id.
            const std::size_t at = ad->body.find("\"ad_id\":\"") + 9;
            const std::string id = ad->body.substr(at, 20);
            // This checks only that a reply came, not its status. That the impression was stored
            // shows in the placement rows of the report below.
            ASSERT_TRUE(client.Post(
                "/v1/ads/event",
                R"({"app_key": "cli-key", "event": "impression", "placement": "playOn", "ad_id": ")" + id + "\"}",
                "application/json"));
        }
    };
    ASSERT_EQ(Run({"serve", "--settings", settingsPath, "--db", databasePath}, play), 0) << err.str();
    EXPECT_NE(out.str().find("tarvelo-adnet listening on 127.0.0.1:"), std::string::npos);

    ASSERT_EQ(Run({"report", "--db", databasePath}), 0) << err.str();
    const std::string report = out.str();
    EXPECT_NE(report.find("app_key  unit            requests  filled  no_fill  load_failed  garbled  fill_rate"),
              std::string::npos)
        << report;
    // One request and one fill make 1/1, shown as 100.0%. The spaces are part of the check:
    // columns are padded to a common width, so a longer key or unit name would shift them.
    EXPECT_NE(report.find("cli-key  banner          1         1       0        0            0        100.0%"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("cli-key  rewarded_video  1         1       0        0            0        100.0%"),
              std::string::npos)
        << report;
    // Only an impression was sent, so the first count is 1 and the other five are 0.
    EXPECT_NE(report.find("cli-key  playOn     banner          1           0      0         0       0       0"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("cli-key  playOn     rewarded_video  1"), std::string::npos) << report;
}

TEST_F(AdnetCliTest, ReloadServesTheKeysOfTheEditedFileAndKeepsThemOnAFaultyOne) {
    // Boils a banner request down to one short text, so a whole run can be compared as a list.
    // Every return is a std::string because the lambda's return type is deduced and must be the
    // same throughout.
    const auto fill = [](AdnetServer& network, const char* key) {
        httplib::Client client("127.0.0.1", network.Port());
        httplib::Result ad = client.Post(
            "/v1/ads/request", std::string(R"({"ad_unit": "banner", "app_key": ")") + key + "\"}", "application/json");
        // Without a reply there is no response to look into, so this test has to come before the
        // status is read.
        if (!ad) return std::string("transport failed");
        if (ad->status != 200) return std::to_string(ad->status);
        return std::string(ad->body.find("\"fill\":true") != std::string::npos ? "fill" : "no fill");
    };
    std::vector<std::string> seen;
    const auto edit = [&](AdnetServer& network, const AdnetCli::Reload& reload) {
        seen.push_back(fill(network, "cli-key"));
        // The new file drops cli-key and gives new-key a rate of 0, so its answer of "no fill" can
        // be told from that of a key left at the default rate.
        std::ofstream(settingsPath) << R"({"apps": [{"app_key": "new-key", "fill_rate": 0}]})";
        seen.push_back(reload() ? "reloaded" : "kept");
        seen.push_back(fill(network, "cli-key"));
        seen.push_back(fill(network, "new-key"));
        // Faulty because latency_ms is text. It also leaves out fill_rate, so if it were taken by
        // mistake, new-key would go back to the default and answer "fill".
        std::ofstream(settingsPath) << R"({"apps": [{"app_key": "new-key", "latency_ms": "slow"}]})";
        seen.push_back(reload() ? "reloaded" : "kept");
        seen.push_back(fill(network, "new-key"));
    };
    ASSERT_EQ(Run({"serve", "--settings", settingsPath, "--db", databasePath}, edit), 0) << err.str();
    // In order: cli-key fills, the edit loads, cli-key is now refused with 403, new-key does not
    // fill, the faulty edit is turned down, and new-key answers as before.
    EXPECT_EQ(seen, (std::vector<std::string>{"fill", "reloaded", "403", "no fill", "kept", "no fill"}));
    EXPECT_NE(err.str().find("settings not reloaded, the keys served stay: " + settingsPath + ": latency_ms takes"),
              std::string::npos)
        << err.str();
}

TEST_F(AdnetCliTest, UsageFaultsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case has one fault to be named. An option's name is not accepted as another's value, as
    // "--db --settings" shows, and 70000 is above the highest port, 65535.
    const std::vector<Case> cases = {
        {{}, "--db is required"},
        {{"serve", "--db", "x.db"}, "serve needs --settings"},
        {{"report", "--db", "x.db", "--settings", "s.json"}, "report takes no --settings"},
        {{"report", "--db"}, "--db needs a value"},
        {{"report", "--db", "--settings"}, "--db needs a value"},
        {{"publish", "--db", "x.db"}, "unknown command publish"},
        {{"serve", "--verbose", "yes"}, "unknown option --verbose"},
        {{"serve", "--threads", "0", "--db", "x", "--settings", "s"}, "--threads takes a whole number from 1 to 256"},
        {{"serve", "--listen", "localhost", "--db", "x", "--settings", "s"}, "--listen takes HOST:PORT"},
        {{"serve", "--listen", "localhost:70000", "--db", "x", "--settings", "s"}, "--listen takes HOST:PORT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Usage faults exit with 2, while a settings file that cannot be used exits with 1, as the
        // next test checks.
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: tarvelo-adnet"), std::string::npos);
    }
}

TEST_F(AdnetCliTest, ServeRefusesABadSettingsFile) {
    // Opening the stream truncates the fixture's file, so this replaces it. The rate of 3 lies
    // outside 0 to 1.
    std::ofstream(settingsPath) << R"({"apps": [{"app_key": "cli-key", "fill_rate": 3}]})";
    EXPECT_EQ(Run({"serve", "--settings", settingsPath, "--db", databasePath}), 1);
    EXPECT_NE(err.str().find("fill_rate takes a number from 0 to 1"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"serve", "--settings", directory + "/none.json", "--db", databasePath}), 1);
    EXPECT_NE(err.str().find("cannot read the settings file"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace adnet
