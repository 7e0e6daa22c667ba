/*
 * Looks up a document's field by name; an absent one yields a shared static null, so the returned
 * reference never dangles.
 */
#include "services/cloud/DocumentSnapshot.h"

namespace services::cloud {

const engine::json::Value& DocumentSnapshot::GetValue(std::string_view name) const {
    static const engine::json::Value kMissing;
    const engine::json::Value* field = mFields.Find(name);
    return field != nullptr ? *field : kMissing;
}

}  // namespace services::cloud
