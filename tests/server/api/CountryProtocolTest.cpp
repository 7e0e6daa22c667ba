// GET "/getServerInfo": the caller's country, with X-Forwarded-For read only from trusted proxies.
#include <gtest/gtest.h>

#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

// Checks which country a caller gets when a forwarding header is present, absent or not to be
// believed. Each row sets the proxy list and the default, starts its own server and compares one
// reply. Since the test connects over loopback, the peer counts as a proxy only when the row lists
// loopback.
struct CountryCase {
    const char* name;
    std::vector<std::string> trustedProxies;
    std::string defaultCountry;
    std::string forwardedFor;  // empty: no header
    const char* country;
};

TEST(CountryProtocolTest, ForwardedAddressCountsOnlyFromATrustedProxy) {
    // In the chain row the header is read from the right: the last hop is in a listed range and is
    // skipped, the next is not and becomes the client, and the leftmost entry is ignored.
    const CountryCase cases[] = {
        {"trusted proxy forwards a US client", {"127.0.0.1"}, "", "8.8.8.8", "US"},
        {"trusted chain, spoofed left part", {"127.0.0.0/8", "10.0.0.0/8"}, "", "81.2.69.142, 8.8.8.8, 10.1.1.1", "US"},
        {"untrusted peer: header ignored, loopback", {}, "", "8.8.8.8", ""},
        {"untrusted peer with a default", {"192.0.2.1"}, "DE", "8.8.8.8", "DE"},
        {"trusted proxy, private client", {"127.0.0.1"}, "FR", "192.168.1.20", "FR"},
        {"trusted proxy, no header", {"127.0.0.1"}, "FR", "", "FR"},
    };
    for (const CountryCase& c : cases) {
        TestServer server;
        server.Options().trustedProxies = c.trustedProxies;
        server.Options().defaultCountry = c.defaultCountry;
        server.Start();
        std::map<std::string, std::string> headers;
        if (!c.forwardedFor.empty()) headers["X-Forwarded-For"] = c.forwardedFor;
        const Reply reply = server.Get("/getServerInfo", "", headers);
        ASSERT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.json.Find("country")->AsString(), c.country) << c.name;
    }
}

}  // namespace
}  // namespace server::testing
