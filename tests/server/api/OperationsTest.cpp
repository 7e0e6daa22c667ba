// Health, metrics, JSON errors for what no endpoint serves, and options from a config file.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

// The requests come first and the metrics last, because the counters are checked against exactly
// what this test has sent.
TEST(OperationsTest, HealthMetricsAndUnknownRoutes) {
    TestServer server;
    server.Start();
    EXPECT_EQ(server.Get("/health").json.Find("status")->AsString(), "ok");
    const Reply missing = server.Get("/no/such/thing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.ErrorStatus(), "NOT_FOUND");
    EXPECT_EQ(server.Get("/v1/auth/anonymous").status, 405);
    server.SignInAnonymous();

    const Reply metrics = server.Get("/metrics");
    ASSERT_EQ(metrics.status, 200);
    // One successful sign-in gives the count 1. The GET on the same path was answered with 405 and
    // must not appear under the POST route.
    EXPECT_NE(metrics.body.find("tarvelo_requests_total{route=\"POST /v1/auth/anonymous\",status=\"2xx\"} 1"),
              std::string::npos)
        << metrics.body;
    // Only /no/such/thing counts here. Were the 405 booked under the same route, the count would
    // be 2 and the text would not match.
    EXPECT_NE(metrics.body.find("route=\"not-found\",status=\"4xx\"} 1"), std::string::npos) << metrics.body;
}

TEST(OperationsTest, ConfigFileSetsOptionsAndRefusesUnknownOnes) {
    TestServer server;
    const std::string path = server.Directory() + "/server.json";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadFile reads it.
    std::ofstream(path) << R"({"listen":"127.0.0.1:0","db":"x.db","trustedProxies":["10.0.0.0/8"],)"
                           R"("defaultCountry":"DE","rateLimitPerSecond":5,"logRequests":false})";
    ServerOptions options;
    ASSERT_TRUE(options.LoadFile(path).IsOk());
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.databasePath, "x.db");
    EXPECT_EQ(options.trustedProxies, std::vector<std::string>{"10.0.0.0/8"});
    EXPECT_EQ(options.defaultCountry, "DE");
    EXPECT_EQ(options.rateLimitPerSecond, 5);
    EXPECT_FALSE(options.devSignin);
    // With no key directory in the file, it is derived from the database path: "x.db" becomes
    // "x.db-keys".
    EXPECT_EQ(options.KeyDirectory(), "x.db-keys");

    // Opening the stream again truncates the file, so this key stands alone. It differs from the
    // devSignin option only in its capital I.
    std::ofstream(path) << R"({"devSignIn":true})";
    EXPECT_FALSE(ServerOptions().LoadFile(path).IsOk());
    std::ofstream(path) << R"({"threads":"8"})";
    EXPECT_FALSE(ServerOptions().LoadFile(path).IsOk());
}

TEST(OperationsTest, AServerThatCannotStartSaysWhy) {
    TestServer server;
    server.Options().databasePath = server.Directory() + "/missing/folder/tarvelo.db";
    // Declared after the TestServer, so it is destroyed before the clock its options point to.
    Server broken(server.Options());
    std::string error;
    EXPECT_FALSE(broken.Start(&error));
    EXPECT_NE(error.find("missing/folder"), std::string::npos) << error;
    EXPECT_FALSE(broken.IsRunning());
}

}  // namespace
}  // namespace server::testing
