#pragma once
// The country of a client address, as GET "/getServerInfo" answers it: the database's code, or the
// configured default (empty unless set) for loopback, private and unknown addresses.
#include <string>
#include <utility>

#include "server/geo/CountryDatabase.h"
#include "server/geo/IpAddress.h"

namespace server {

class CountryService {
public:
    CountryService(const CountryDatabase& database, std::string defaultCountry)
        : mDatabase(database), mDefaultCountry(std::move(defaultCountry)) {}

    std::string CountryOf(const IpAddress& address) const;
    const std::string& DefaultCountry() const { return mDefaultCountry; }

private:
    const CountryDatabase& mDatabase;
    std::string mDefaultCountry;
};

}  // namespace server
