/*
 * Grants access only at or below the two-segment path whose second segment is the caller's player
 * id.
 */
#include "server/data/DataAccessRule.h"

namespace server {

bool DataAccessRule::Allows(const Account& caller, const DataPath& path) {
    const auto& segments = path.Segments();
    return segments.size() >= 2 && segments[0] == kUserDataKey && segments[1] == caller.PlayerId();
}

}  // namespace server
