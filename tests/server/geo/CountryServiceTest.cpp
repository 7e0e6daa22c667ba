/*
 * Looks up countries for known addresses in the GeoIP files installed on the machine, and checks
 * the fallback for local addresses and for a database that did not open. The first test therefore
 * depends on the system package being present.
 */
#include "server/geo/CountryService.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(CountryServiceTest, LooksUpPublicAddressesAndDefaultsTheRest) {
    CountryDatabase database;
    ASSERT_TRUE(database.Open(CountryDatabase::kDefaultV4Path, CountryDatabase::kDefaultV6Path))
        << "install Debian's geoip-database";
    const CountryService service(database, "ZZ");
    struct Case {
        const char* address;
        const char* country;
    };
    const Case cases[] = {
        {"8.8.8.8", "US"},
        {"2001:4860:4860::8888", "US"},
        {"127.0.0.1", "ZZ"},
        {"192.168.0.10", "ZZ"},
        {"::1", "ZZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(service.CountryOf(*IpAddress::Parse(c.address)), c.country) << c.address;
}

TEST(CountryServiceTest, WithoutDatabasesEveryAddressGetsTheDefault) {
    CountryDatabase database;
    // A failed Open leaves an object that can still be handed to the service, which then answers
    // with its default.
    EXPECT_FALSE(database.Open("/nonexistent/GeoIP.dat", ""));
    EXPECT_EQ(CountryService(database, "").CountryOf(*IpAddress::Parse("8.8.8.8")), "");
}

}  // namespace
}  // namespace server
