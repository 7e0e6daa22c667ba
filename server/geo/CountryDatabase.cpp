/*
 * Finds country codes through the GeoIP library, with one database handle per address family. Open
 * fills the handles and comes before any useful lookup: while a handle is null, lookups for that
 * family answer an empty string. The handles sit in a struct defined here, which keeps the
 * library's header out of the class's own.
 */
#include "server/geo/CountryDatabase.h"

#include <GeoIP.h>

#include <cstdio>
#include <cstring>

#include "server/base/LogLine.h"

namespace server {

struct CountryDatabase::Databases {
    GeoIP* v4 = nullptr;
    GeoIP* v6 = nullptr;

    ~Databases() {
        if (v4) GeoIP_delete(v4);
        if (v6) GeoIP_delete(v6);
    }
};

CountryDatabase::CountryDatabase() : mDatabases(std::make_unique<Databases>()) {}
// Defined here because unique_ptr needs the complete Databases type to delete it.
CountryDatabase::~CountryDatabase() = default;

namespace {

GeoIP* OpenOne(const std::string& path) {
    // An empty path leaves that family out without a warning.
    if (path.empty()) return nullptr;
    // GeoIP_open prints to stderr when the file is missing; check first so the log stays ours.
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        LogLine("geo.database_missing").Add("path", path).Warning();
        return nullptr;
    }
    std::fclose(probe);
    // The whole file in memory: no file reads, and concurrent lookups only read.
    GeoIP* database = GeoIP_open(path.c_str(), GEOIP_MEMORY_CACHE);
    if (!database) LogLine("geo.database_unreadable").Add("path", path).Warning();
    return database;
}

}  // namespace

bool CountryDatabase::Open(const std::string& v4Path, const std::string& v6Path) {
    mDatabases->v4 = OpenOne(v4Path);
    // Tried even when the first file failed, since either family works alone.
    mDatabases->v6 = OpenOne(v6Path);
    return mDatabases->v4 || mDatabases->v6;
}

std::string CountryDatabase::Lookup(const IpAddress& address) const {
    const char* code = nullptr;
    const auto& bytes = address.Bytes();
    if (address.IsV4()) {
        if (!mDatabases->v4) return {};
        const unsigned long number = (static_cast<unsigned long>(bytes[12]) << 24) |
                                     (static_cast<unsigned long>(bytes[13]) << 16) |
                                     (static_cast<unsigned long>(bytes[14]) << 8) | bytes[15];
        code = GeoIP_country_code_by_ipnum(mDatabases->v4, number);
    } else {
        if (!mDatabases->v6) return {};
        geoipv6_t number;
        // The IPv6 type is a plain 16-byte address in network order, so the bytes are copied as
        // they stand.
        std::memcpy(&number, bytes.data(), 16);
        code = GeoIP_country_code_by_ipnum_v6(mDatabases->v6, number);
    }
    // "--" is the database's own "unknown".
    if (!code || std::strcmp(code, "--") == 0) return {};
    return code;
}

}  // namespace server
