// The network's draws: a fill rate between 0 and 1 fills about that share of requests, and the same
// seed decides the same way, so a run a person found odd can be played again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "adnet/network/AdLedger.h"
#include "adnet/network/AdNetwork.h"
#include "adnet/network/AdnetSettings.h"
#include "server/base/ManualClock.h"

namespace adnet {
namespace {

class AdNetworkDrawTest : public ::testing::Test {
protected:
    AdNetworkDrawTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-adnet-draw-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }
    ~AdNetworkDrawTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    // The outcomes of `count` interstitial requests from a fresh network with `seed`.
    std::vector<AdOutcome> Outcomes(std::uint64_t seed, int count) {
        server::Result<std::unique_ptr<AdLedger>> ledger =
            AdLedger::Open(directory + "/seed" + std::to_string(seed) + "-" + std::to_string(++opened) + ".db", 1);
        EXPECT_TRUE(ledger) << ledger.GetStatus().Message();
        AdnetSettings settings;
        settings.seed = seed;
        AppBehaviour app;
        app.appKey = "draws";
        app.Unit(AdUnit::Interstitial).fillRate = 0.5;
        app.Unit(AdUnit::Interstitial).loadFailureRate = 0.2;
        settings.apps.push_back(app);
        AdNetwork network(*ledger.Value(), clock, settings);
        std::vector<AdOutcome> outcomes;
        for (int i = 0; i < count; ++i) {
            server::Result<AdAnswer> answer = network.Request("draws", AdUnit::Interstitial);
            EXPECT_TRUE(answer);
            outcomes.push_back(answer.Value().outcome);
        }
        return outcomes;
    }

    std::string directory;
    server::ManualClock clock{1'704'283'200'000};
    int opened = 0;
};

TEST_F(AdNetworkDrawTest, RatesAreSharesAndTheSeedRepeatsThem) {
    const std::vector<AdOutcome> first = Outcomes(7, 400);
    EXPECT_EQ(Outcomes(7, 400), first);
    EXPECT_NE(Outcomes(8, 400), first);

    int loadFailed = 0;
    int filled = 0;
    for (AdOutcome outcome : first) {
        loadFailed += outcome == AdOutcome::LoadFailed;
        filled += outcome == AdOutcome::Filled;
    }
    // 20 % fail to load; half of the rest fill: 80 and 160 of 400, well inside these bounds for any seed.
    EXPECT_GT(loadFailed, 40);
    EXPECT_LT(loadFailed, 130);
    EXPECT_GT(filled, 110);
    EXPECT_LT(filled, 210);
}

}  // namespace
}  // namespace adnet
