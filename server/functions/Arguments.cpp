/*
 * Reads typed members from a call's data object and turns a missing or mistyped one into an
 * InvalidArgument status naming the key. Function handlers run the object check first, then the
 * ownership check, then read their own arguments.
 */
#include "server/functions/Arguments.h"

namespace server {

using engine::json::Value;

Status Arguments::RequireObject(const Value& data) {
    if (data.IsObject()) return Status::Ok();
    return {StatusCode::InvalidArgument, "data must be an object"};
}

Result<std::string> Arguments::String(const Value& data, std::string_view key, bool required,
                                      std::string_view fallback) {
    const Value* member = data.Find(key);
    // The fallback covers only a missing member; one that is present with another type is an error
    // even when it is optional.
    if (!member) {
        if (required) return Status(StatusCode::InvalidArgument, std::string(key) + " is required");
        return std::string(fallback);
    }
    if (!member->IsString()) return Status(StatusCode::InvalidArgument, std::string(key) + " must be a string");
    return member->AsString();
}

Result<std::int64_t> Arguments::Integer(const Value& data, std::string_view key) {
    const Value* member = data.Find(key);
    if (!member) return Status(StatusCode::InvalidArgument, std::string(key) + " is required");
    if (!member->IsInt()) return Status(StatusCode::InvalidArgument, std::string(key) + " must be an integer");
    return member->AsInt64();
}

Status Arguments::RequireOwnUserId(const Value& data, const Account& caller) {
    Result<std::string> userId = String(data, "userId", true);
    if (!userId) return userId.GetStatus();
    // The two ids can differ for an anonymous account, so either is accepted. Handlers then act on
    // the account's own id, not on this argument.
    if (userId.Value() == caller.PlayerId() || userId.Value() == caller.uid) return Status::Ok();
    return {StatusCode::PermissionDenied, "userId is not the signed-in user"};
}

}  // namespace server
