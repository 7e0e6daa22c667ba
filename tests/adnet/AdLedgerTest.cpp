// The ledger's file: what it holds outlives the network that wrote it, and a file from a newer
// network is refused rather than misread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "adnet/network/AdLedger.h"
#include "server/storage/sqlite/SqliteConnection.h"

namespace adnet {
namespace {

// Gives each test its own temporary directory and a ledger path in it; the file itself appears
// only when a test opens it.
class AdLedgerTest : public ::testing::Test {
protected:
    AdLedgerTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-adnet-ledger-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
        // EXPECT, because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        path = directory + "/adnet.db";
    }
    ~AdLedgerTest() override {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(directory, ignored);
    }

    std::string directory;
    std::string path;
};

TEST_F(AdLedgerTest, AdsAndTheirEventsSurviveReopening) {
    // Accepts every event whatever the record says, so the test is about storage alone.
    const auto anything = [](const AdRecord&, const std::vector<AdEvent>&) { return server::Status::Ok(); };
    {
        server::Result<std::unique_ptr<AdLedger>> ledger = AdLedger::Open(path, 2);
        ASSERT_TRUE(ledger) << ledger.GetStatus().Message();
        AdRecord ad{"ad-1", "key", AdUnit::Interstitial, AdOutcome::Filled, "", 1000};
        ASSERT_TRUE(ledger.Value()->AddAd(ad).IsOk());
        ASSERT_TRUE(ledger.Value()->AddEvent("ad-1", AdEvent::Impression, "homeLeaderboard", 2000, anything).IsOk());
    }
    // The first ledger was destroyed with its block, so what is read from here on comes from the
    // file.
    server::Result<std::unique_ptr<AdLedger>> reopened = AdLedger::Open(path, 1);
    ASSERT_TRUE(reopened);
    server::Result<AdRecord> ad = reopened.Value()->FindAd("ad-1");
    ASSERT_TRUE(ad);
    // The placement came with the impression, not with AddAd, so this also shows that the event
    // updated the ad's record.
    EXPECT_EQ(ad.Value().placement, "homeLeaderboard");
    EXPECT_EQ(ad.Value().unit, AdUnit::Interstitial);
    EXPECT_EQ(ad.Value().outcome, AdOutcome::Filled);
    EXPECT_EQ(ad.Value().requestedMs, 1000);
    EXPECT_EQ(reopened.Value()->FindAd("ad-2").GetStatus().Code(), server::StatusCode::NotFound);
    server::Result<AdReport> report = reopened.Value()->Report();
    ASSERT_TRUE(report);
    ASSERT_EQ(report.Value().placements.size(), 1u);
    EXPECT_EQ(report.Value().placements[0].Count(AdEvent::Impression), 1);
}

TEST_F(AdLedgerTest, AFileFromANewerNetworkIsRefused) {
    // The returned ledger is a temporary: this creates the file and closes it again at once.
    ASSERT_TRUE(AdLedger::Open(path, 1));
    {
        server::SqliteConnection connection;
        std::string error;
        ASSERT_TRUE(connection.Open(path, error)) << error;
        // user_version is an integer SQLite keeps in the file for the application's use. Raising
        // it to 2 is enough to make the file look newer; the tables stay as they were.
        ASSERT_TRUE(connection.Exec("PRAGMA user_version = 2"));
    }
    server::Result<std::unique_ptr<AdLedger>> ledger = AdLedger::Open(path, 1);
    ASSERT_FALSE(ledger);
    EXPECT_EQ(ledger.GetStatus().Code(), server::StatusCode::FailedPrecondition);
    EXPECT_NE(ledger.GetStatus().Message().find("newer network (version 2)"), std::string::npos);
}

}  // namespace
}  // namespace adnet
