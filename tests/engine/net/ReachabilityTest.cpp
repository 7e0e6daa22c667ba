// The reachability rule, the loopback test behind it, and the override tests and phones use.
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

namespace {
using engine::NetworkReachability;
using engine::Reachability;

// The override and the backend URL are static state shared by the whole process, so both are reset
// after each test. Otherwise a loopback backend or an override set in one test would decide the
// outcome of the next.
class ReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override {
        Reachability::ClearOverride();
        Reachability::SetBackendUrl("");
    }
};

TEST_F(ReachabilityTest, ReachableWithANetworkOrALoopbackBackend) {
    EXPECT_EQ(Reachability::Decide(false, false), NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Decide(true, false), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Reachability::Decide(false, true), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Reachability::Decide(true, true), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ReachabilityTest, LoopbackHosts) {
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3", "::1", "[::1]", "::ffff:127.0.0.1"}) {
        EXPECT_TRUE(Reachability::IsLoopbackHost(host)) << host;
    }
    for (const char* host :
         {"", "10.0.0.1", "128.0.0.1", "::2", "::ffff:10.0.0.1", "example.com", "localhost.example"}) {
        EXPECT_FALSE(Reachability::IsLoopbackHost(host)) << host;
    }
}

TEST_F(ReachabilityTest, ALoopbackBackendIsReachableWithoutANetwork) {
    Reachability::SetBackendUrl("http://127.0.0.1:8080");
    // Holds whether or not the test machine has a network, since the rule gives the same answer
    // for both once the backend is loopback.
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ReachabilityTest, OverrideWinsUntilCleared) {
    Reachability::SetBackendUrl("http://127.0.0.1:8080");
    Reachability::SetOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
    Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Reachability::ClearOverride();
    // The backend URL survived the override, so clearing it brings back the computed answer.
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
