#pragma once
// Country codes of IP addresses from the legacy GeoIP country databases that Debian ships in
// geoip-database (/usr/share/GeoIP/GeoIP.dat and GeoIPv6.dat). Both files are read into memory at
// Open; lookups are then lock-free reads. A missing file leaves that address family unknown.
#include <memory>
#include <string>

#include "server/geo/IpAddress.h"

namespace server {

class CountryDatabase {
public:
    static constexpr const char* kDefaultV4Path = "/usr/share/GeoIP/GeoIP.dat";
    static constexpr const char* kDefaultV6Path = "/usr/share/GeoIP/GeoIPv6.dat";

    CountryDatabase();
    ~CountryDatabase();
    CountryDatabase(const CountryDatabase&) = delete;
    CountryDatabase& operator=(const CountryDatabase&) = delete;

    // Logs each file it cannot read; answers whether at least one family is available.
    bool Open(const std::string& v4Path, const std::string& v6Path);

    // "US", "DE", ...; empty when the address is not in the database.
    std::string Lookup(const IpAddress& address) const;

private:
    struct Databases;
    std::unique_ptr<Databases> mDatabases;
};

}  // namespace server
