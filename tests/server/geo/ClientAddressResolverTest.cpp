/*
 * Tests how a client's address is found from the connecting peer and its forwarded-for header, and
 * how addresses are classified. The resolver starts at the peer and walks the header from right to
 * left for as long as the address in hand belongs to a trusted proxy. The other tests cover which
 * addresses count as local and the prefix that stands for one subscriber.
 */
#include "server/geo/ClientAddressResolver.h"

#include <gtest/gtest.h>

namespace server {
namespace {

struct ResolveCase {
    const char* peer;
    const char* forwardedFor;
    const char* client;  // "" when unresolvable
};

TEST(ClientAddressResolverTest, ReadsForwardedForOnlyFromTrustedProxies) {
    Result<ClientAddressResolver> resolver = ClientAddressResolver::Create({"127.0.0.1", "10.0.0.0/8", "fd00::/8"});
    ASSERT_TRUE(resolver);
    const ResolveCase cases[] = {
        {"127.0.0.1", "", "127.0.0.1"},                          // a trusted proxy that forwarded nothing
        {"127.0.0.1", "81.2.69.142", "81.2.69.142"},             // one trusted hop
        {"127.0.0.1", "81.2.69.142, 10.1.2.3", "81.2.69.142"},   // two trusted hops
        {"127.0.0.1", "8.8.8.8, 81.2.69.142", "81.2.69.142"},    // the client's own claim is left of it
        {"10.9.9.9", "fd00::7, 2001:db8::1, fd00::5", "2001:db8::1"},
        {"127.0.0.1", "10.0.0.1, 10.0.0.2", "10.0.0.1"},         // all trusted: the leftmost
        {"127.0.0.1", "garbage, 81.2.69.142", "81.2.69.142"},    // stops at what does not parse
        {"127.0.0.1", "81.2.69.142, garbage", "127.0.0.1"},
        {"192.0.2.7", "8.8.8.8", "192.0.2.7"},                   // untrusted peer: the header is ignored
        {"::ffff:127.0.0.1", "81.2.69.142", "81.2.69.142"},      // IPv4-mapped peer
        {"not an address", "8.8.8.8", ""},
    };
    for (const ResolveCase& c : cases) {
        const std::optional<IpAddress> client = resolver.Value().Resolve(c.peer, c.forwardedFor);
        EXPECT_EQ(client ? client->Text() : "", c.client) << c.peer << " / " << c.forwardedFor;
    }
}

TEST(ClientAddressResolverTest, RefusesMalformedProxyEntries) {
    // An IPv4 prefix ends at 32, an IPv6 prefix at 128 and an octet at 255; a slash needs a number
    // after it, and host names are not accepted.
    for (const char* bad : {"10.0.0.0/33", "300.1.1.1", "fe80::/129", "10.0.0.0/", "localhost"}) {
        EXPECT_FALSE(ClientAddressResolver::Create({bad})) << bad;
    }
}

TEST(ClientAddressResolverTest, LocalAddressesNameNoCountry) {
    for (const char* local : {"127.0.0.1", "10.2.3.4", "172.16.0.1", "172.31.255.255", "192.168.1.1", "169.254.0.1",
                              "100.64.0.1", "0.0.0.0", "::1", "::", "fe80::1", "fd12::1"}) {
        EXPECT_TRUE(IpAddress::Parse(local)->IsLocal()) << local;
    }
    for (const char* global : {"8.8.8.8", "172.32.0.1", "81.2.69.142", "2001:4860:4860::8888"}) {
        EXPECT_FALSE(IpAddress::Parse(global)->IsLocal()) << global;
    }
}

TEST(ClientAddressResolverTest, ASubscriberIsAnIpv4AddressOrAnIpv6Slash64) {
    // For IPv6 the first 64 bits are kept, so two hosts in 2001:db8:1:2 share one subscriber while
    // 2001:db8:1:3::1 is another.
    const std::pair<const char*, const char*> cases[] = {
        {"81.2.69.142", "81.2.69.142"},
        {"::ffff:81.2.69.142", "81.2.69.142"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::1", "::/64"},
    };
    for (const auto& [address, subscriber] : cases) {
        EXPECT_EQ(IpAddress::Parse(address)->SubscriberPrefix(), subscriber) << address;
    }
}

}  // namespace
}  // namespace server
