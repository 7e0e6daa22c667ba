#pragma once
// Reading a callable function's "data" object: typed members with the errors a caller can act on,
// and the one rule every function shares — a "userId" argument must name the caller.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Value.h"
#include "server/base/Result.h"
#include "server/storage/AccountStore.h"

namespace server {

class Arguments {
public:
    // InvalidArgument unless `data` is an object.
    static Status RequireObject(const engine::json::Value& data);
    // A string member; `required` false answers `fallback` when the member is missing.
    static Result<std::string> String(const engine::json::Value& data, std::string_view key, bool required,
                                      std::string_view fallback = {});
    // An integer member (JSON number without fraction); reals are refused.
    static Result<std::int64_t> Integer(const engine::json::Value& data, std::string_view key);

    // The "userId" argument, which must be the caller's own id: its player id (the device id of an
    // anonymous account, the uid of a Google or Apple account) or its uid. PermissionDenied for any
    // other id, so no call reads, posts or deletes for someone else.
    static Status RequireOwnUserId(const engine::json::Value& data, const Account& caller);
};

}  // namespace server
