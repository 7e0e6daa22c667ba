/*
 * Exercises the static Haptics interface with nothing installed, with a rumble hook, with a
 * driver, and past the limit of its request history. An impact is recorded in each case; a driver,
 * if set, receives it, and otherwise the hook gets a low and a high strength and a duration.
 */
#include "services/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <vector>
#include <vector>

using services::HapticDriver;
using services::Haptics;
using services::HapticType;

namespace {

struct Rumble {
    float low;
    float high;
    int ms;
};

// The state is static and shared by the tests, so it is cleared on both sides of each one.
// TearDown also removes the driver and the hook, which refer to locals of the test body that no
// longer exist by then.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ClearRequests(); }
    void TearDown() override {
        Haptics::SetDriver(nullptr);
        Haptics::SetRumbleHook({});
        Haptics::ClearRequests();
    }
};

class RecordingDriver : public HapticDriver {
public:
    void Impact(HapticType type) override { impacts.push_back(type); }
    std::vector<HapticType> impacts;
};

TEST_F(HapticsTest, RequestsAreRecordedInOrderWithNothingInstalled) {
    Haptics::ImpactLight();
    Haptics::ImpactMedium();
    Haptics::ImpactLight();
    EXPECT_EQ(Haptics::Requests(),
              (std::vector<HapticType>{HapticType::ImpactLight, HapticType::ImpactMedium, HapticType::ImpactLight}));
    EXPECT_EQ(Haptics::Count(HapticType::ImpactLight), 2u);
    EXPECT_EQ(Haptics::Count(HapticType::ImpactMedium), 1u);
}

TEST_F(HapticsTest, TheRumbleHookFeelsLightAndMediumApart) {
    std::vector<Rumble> rumbles;
    Haptics::SetRumbleHook([&](float low, float high, int ms) {
        rumbles.push_back({low, high, ms});
        return true;
    });
    Haptics::ImpactLight();
    Haptics::ImpactMedium();
    ASSERT_EQ(rumbles.size(), 2u);
    EXPECT_GT(rumbles[0].ms, 0);
    // Medium must feel stronger than light: a higher high part, a larger sum, and at least the
    // same duration.
    EXPECT_GT(rumbles[1].high, rumbles[0].high);
    EXPECT_GT(rumbles[1].low + rumbles[1].high, rumbles[0].low + rumbles[0].high);
    EXPECT_GE(rumbles[1].ms, rumbles[0].ms);
    for (const Rumble& r : rumbles) {
        EXPECT_GE(r.low, 0.0f);
        EXPECT_LE(r.high, 1.0f);
    }
}

TEST_F(HapticsTest, APhoneDriverTakesEachImpactInsteadOfTheRumble) {
    RecordingDriver driver;
    int rumbles = 0;
    Haptics::SetRumbleHook([&](float, float, int) { return ++rumbles > 0; });
    Haptics::SetDriver(&driver);
    Haptics::ImpactMedium();
    Haptics::ImpactLight();
    EXPECT_EQ(driver.impacts, (std::vector<HapticType>{HapticType::ImpactMedium, HapticType::ImpactLight}));
    EXPECT_EQ(rumbles, 0);
    EXPECT_EQ(Haptics::Requests().size(), 2u);
}

TEST_F(HapticsTest, OnlyTheLatestRequestsAreKeptButCountsGoOn) {
    // With N kept requests this makes N + 10 light ones and then one medium: the history holds the
    // last N, the counts all N + 11.
    for (std::size_t i = 0; i < Haptics::kKeptRequests + 10; ++i) Haptics::ImpactLight();
    Haptics::ImpactMedium();
    EXPECT_EQ(Haptics::Requests().size(), Haptics::kKeptRequests);
    EXPECT_EQ(Haptics::Requests().back(), HapticType::ImpactMedium);
    EXPECT_EQ(Haptics::Count(HapticType::ImpactLight), Haptics::kKeptRequests + 10);
}

}  // namespace
