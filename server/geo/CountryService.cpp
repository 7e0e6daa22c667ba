/*
 * Picks the database's code for an address, or the default; local addresses skip the lookup.
 */
#include "server/geo/CountryService.h"

namespace server {

std::string CountryService::CountryOf(const IpAddress& address) const {
    if (address.IsLocal()) return mDefaultCountry;
    std::string code = mDatabase.Lookup(address);
    return code.empty() ? mDefaultCountry : code;
}

}  // namespace server
