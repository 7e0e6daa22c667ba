/*
 * Maps names to handlers and forwards each call to the handler found, returning its answer
 * unchanged.
 */
#include "server/functions/FunctionRegistry.h"

#include "engine/core/Assert.h"

namespace server {

void FunctionRegistry::Add(const std::string& name, Handler handler) {
    // A map's emplace keeps the existing entry, so without this check a second handler under the
    // same name would be dropped silently.
    TV_ASSERT(!Has(name), "each callable function name is added once; pick another name");
    mHandlers.emplace(name, std::move(handler));
}

Result<engine::json::Value> FunctionRegistry::Call(const std::string& name, const Account& caller,
                                                   const engine::json::Value& data) const {
    auto found = mHandlers.find(name);
    if (found == mHandlers.end()) return Status(StatusCode::NotFound, "no function named " + name);
    return found->second(caller, data);
}

}  // namespace server
