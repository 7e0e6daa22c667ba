// Health, metrics, JSON errors for what no endpoint serves, and options from a config file.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

TEST(OperationsTest, HealthMetricsAndUnknownRoutes) {
    TestServer server;
    server.Start();
    EXPECT_EQ(server.Get("/health").json.Find("status")->AsString(), "ok");
    const Reply missing = server.Get("/no/such/thing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.ErrorStatus(), "NOT_FOUND");
    // The path is served for POST, so a GET gets 405 and not the 404 of an unknown path.
    EXPECT_EQ(server.Get("/v1/auth/anonymous").status, 405);
    server.SignInAnonymous();

    const Reply metrics = server.Get("/metrics");
    ASSERT_EQ(metrics.status, 200);
    // The count of 1 is the single sign-in above. The refused GET on the same path does not add to
    // it, so another sign-in in this test would break the match.
    EXPECT_NE(metrics.body.find("tarvelo_requests_total{route=\"POST /v1/auth/anonymous\",status=\"2xx\"} 1"),
              std::string::npos)
        << metrics.body;
    // An unknown path is counted under the fixed label not-found, not under the path the client
    // sent. The 405 is not counted here, or the number would be 2.
    EXPECT_NE(metrics.body.find("route=\"not-found\",status=\"4xx\"} 1"), std::string::npos) << metrics.body;
}

TEST(OperationsTest, ConfigFileSetsOptionsAndRefusesUnknownOnes) {
    TestServer server;
    const std::string path = server.Directory() + "/server.json";
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before LoadFile reads it. Each later write to the same path replaces the old
    // content.
    std::ofstream(path) << R"({"listen":"127.0.0.1:0","db":"x.db","trustedProxies":["10.0.0.0/8"],)"
                           R"("defaultCountry":"DE","rateLimitPerSecond":5,"logRequests":false})";
    ServerOptions options;
    ASSERT_TRUE(options.LoadFile(path).IsOk());
    // The port is taken from the part of "listen" after the colon.
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.databasePath, "x.db");
    EXPECT_EQ(options.trustedProxies, std::vector<std::string>{"10.0.0.0/8"});
    EXPECT_EQ(options.defaultCountry, "DE");
    EXPECT_EQ(options.rateLimitPerSecond, 5);
    EXPECT_FALSE(options.devSignin);
    // The file names no key directory, so it is derived from the database path: x.db gives
    // x.db-keys.
    EXPECT_EQ(options.KeyDirectory(), "x.db-keys");

    std::ofstream(path) << R"({"devSignIn":true})";
    EXPECT_FALSE(ServerOptions().LoadFile(path).IsOk());
    // A number in quotes is refused; strings are not converted.
    std::ofstream(path) << R"({"threads":"8"})";
    EXPECT_FALSE(ServerOptions().LoadFile(path).IsOk());
}

// A value the service cannot use is refused with its name and range, not turned into sessions born expired,
// a crash or an undefined cast.
TEST(OperationsTest, ConfigFileRefusesNumbersOutOfRange) {
    TestServer server;
    const std::string path = server.Directory() + "/server.json";
    // The value is kept as JSON text and pasted into the file unquoted, so a number such as 1e20
    // reaches the loader exactly as written here.
    struct Case {
        const char* member;
        const char* value;
        const char* takes;
    };
    const char* threads = "a whole number from 0 to 1024";
    const char* timeout = "a whole number from 1 to 600000";
    const char* accessLifetime = "a whole number from 1 to 86400";
    const char* refreshLifetime = "a whole number from 1 to 3650";
    // Many of the values lie one step outside a limit, such as 0, 1025, 3651 and 86401.
    // 9223372036854775807 still fits in 64 bits, so it has to be caught by the range and not by a
    // failed conversion.
    const Case cases[] = {
        {"refreshTokenLifetimeDays", "-1", refreshLifetime},
        {"refreshTokenLifetimeDays", "0", refreshLifetime},
        {"refreshTokenLifetimeDays", "3651", refreshLifetime},
        {"refreshTokenLifetimeDays", "1.5", refreshLifetime},
        {"accessTokenLifetimeSeconds", "0", accessLifetime},
        {"accessTokenLifetimeSeconds", "86401", accessLifetime},
        {"accessTokenLifetimeSeconds", "9223372036854775807", accessLifetime},
        {"threads", "-4", threads},
        {"threads", "1025", threads},
        {"threads", "2.5", threads},
        {"threads", "1e20", threads},
        {"readTimeoutMs", "0", timeout},
        {"writeTimeoutMs", "-1", timeout},
        {"keepAliveTimeoutMs", "600001", timeout},
        {"rateLimitPerSecond", "-1", "a number of requests a second, 0 (no limit) or more"},
        {"rateLimitBurst", "0.5", "a number of requests, 1 or more"},
        {"analyticsRetentionDays", "0", "a whole number from 1 to 3650"},
        {"analyticsRetentionDays", "3651", "a whole number from 1 to 3650"},
        {"analyticsWindowSeconds", "86401", "a whole number from 1 to 86400"},
        {"analyticsAddressEvents", "0", "a whole number from 1 to 100000000"},
        {"analyticsUserEvents", "1.5", "a whole number from 1 to 100000000"},
        {"analyticsUserBytes", "-1", "a whole number from 1 to 1099511627776"},
        {"analyticsAddressBytes", "1099511627777", "a whole number from 1 to 1099511627776"},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << "{\"" << c.member << "\":" << c.value << "}";
        // Fresh options for each case, so nothing loaded by one can affect the next.
        const Status status = ServerOptions().LoadFile(path);
        // The whole message is compared, for example: config: threads must be a whole number from
        // 0 to 1024.
        EXPECT_EQ(status.Message(), std::string("config: ") + c.member + " must be " + c.takes) << c.value;
    }

    // The other side of the limits: 1024 threads load where 1025 were refused, and 600000 ms where
    // 600001 were. The burst of 1.5 shows that this option may be a fraction.
    std::ofstream(path)
        << R"({"refreshTokenLifetimeDays":1,"accessTokenLifetimeSeconds":86400,"threads":1024,)"
           R"("readTimeoutMs":600000,"writeTimeoutMs":1,"rateLimitPerSecond":0,"rateLimitBurst":1.5,)"
           R"("analyticsRetentionDays":3650,"analyticsWindowSeconds":1,"analyticsAddressBytes":1099511627776})";
    ServerOptions edges;
    ASSERT_TRUE(edges.LoadFile(path).IsOk());
    EXPECT_EQ(edges.refreshTokenLifetimeDays, 1);
    EXPECT_EQ(edges.accessTokenLifetimeSeconds, 86400);
    EXPECT_EQ(edges.threads, 1024);
    EXPECT_EQ(edges.readTimeoutMs, 600000);
    EXPECT_EQ(edges.rateLimitBurst, 1.5);
    EXPECT_EQ(edges.analyticsLimits.retentionDays, 3650);
    EXPECT_EQ(edges.analyticsLimits.windowSeconds, 1);
    // 2 to the 40th is 1099511627776, the value in the file. The shift starts from a 64-bit 1
    // because 40 places are too many for a 32-bit int.
    EXPECT_EQ(edges.analyticsLimits.addressBytes, std::int64_t{1} << 40);
}

TEST(OperationsTest, AServerThatCannotStartSaysWhy) {
    TestServer server;
    // The parent folders do not exist, so the database file cannot be created there.
    server.Options().databasePath = server.Directory() + "/missing/folder/tarvelo.db";
    // A Server is built directly from the options so that the test can see the result and the
    // error text of Start itself.
    Server broken(server.Options());
    std::string error;
    EXPECT_FALSE(broken.Start(&error));
    // The reason has to include the path, which tells an operator what to correct.
    EXPECT_NE(error.find("missing/folder"), std::string::npos) << error;
    EXPECT_FALSE(broken.IsRunning());
}

}  // namespace
}  // namespace server::testing
