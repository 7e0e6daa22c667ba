#pragma once
// Callable functions by name. A call carries the caller's account (the api layer has already
// checked the access token) and the request's "data" member; it answers the value that becomes the
// reply's "result" member, or a Status that becomes its "error" member.
#include <functional>
#include <map>
#include <string>

#include "engine/json/Value.h"
#include "server/base/Result.h"
#include "server/storage/AccountStore.h"

namespace server {

class FunctionRegistry {
public:
    using Handler = std::function<Result<engine::json::Value>(const Account& caller, const engine::json::Value& data)>;

    // Names are unique; adding one twice is a programmer error.
    void Add(const std::string& name, Handler handler);
    bool Has(const std::string& name) const { return mHandlers.count(name) != 0; }
    // NotFound for a name nobody added.
    Result<engine::json::Value> Call(const std::string& name, const Account& caller,
                                     const engine::json::Value& data) const;

private:
    std::map<std::string, Handler> mHandlers;
};

}  // namespace server
