/*
 * Reads and writes tree nodes by sending the path in a JSON body through an authorized call, whose
 * handler completes the task from the reply. References are built by joining path text only, so
 * making one contacts nobody. Writes are parsed locally first, and the parsed value, not the text,
 * goes into the body.
 */
#include "services/cloud/DatabaseReference.h"

#include <utility>

#include "engine/json/Parse.h"
#include "engine/json/Writer.h"
#include "services/cloud/AuthorizedCall.h"
#include "services/cloud/Database.h"

namespace services::cloud {

using engine::json::Value;

// "UserData/p1/Meta" gives "Meta"; a path without a slash is its own key.
std::string DatabaseReference::Key() const {
    const std::size_t slash = mPath.rfind('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

DatabaseReference DatabaseReference::Child(std::string_view path) const {
    // Without this case a child of the root would get a leading slash, "/UserData" instead of
    // "UserData".
    if (mPath.empty()) return DatabaseReference(*mDatabase, std::string(path));
    return DatabaseReference(*mDatabase, mPath + "/" + std::string(path));
}

CloudTask<DataSnapshot> DatabaseReference::GetValueAsync() const {
    Value body = Value::MakeObject();
    body.Set("path", mPath);
    // The handler captures the key by value, so it does not depend on this reference still
    // existing when the reply arrives.
    return AuthorizedCall<DataSnapshot>(
        mDatabase->mSession, mDatabase->mConnection, "/v1/data/get", std::move(body),
        [key = Key()](const BackendReply& reply, const CloudTaskSource<DataSnapshot>& source) {
            const Value* exists = reply.json.Find("exists");
            if (exists == nullptr || !exists->IsBool()) {
                source.SetException(
                    {ErrorCode::Internal, "the backend's data reply lacks \"exists\"", reply.httpStatus});
                return;
            }
            const Value* value = reply.json.Find("value");
            // Both a true "exists" and a "value" are needed; otherwise the read still succeeds,
            // with a snapshot that does not exist and has empty JSON.
            const bool found = exists->AsBool() && value != nullptr;
            source.SetResult(DataSnapshot(key, found, found ? engine::json::Dump(*value) : std::string()));
        });
}

CloudTask<void> DatabaseReference::SetRawJsonValueAsync(std::string json) const {
    engine::json::ParseResult parsed = engine::json::Parse(json);
    if (!parsed) {
        // The task is already faulted when returned, so a ContinueWith callback runs at once on
        // the caller's thread.
        CloudTaskSource<void> source(&mDatabase->mConnection.MainThread());
        source.SetException({ErrorCode::InvalidArgument, "the value is not JSON: " + parsed.error.Describe(), 0});
        return source.Task();
    }
    Value body = Value::MakeObject();
    body.Set("path", mPath);
    body.Set("value", std::move(parsed.value));
    return AuthorizedCall<void>(mDatabase->mSession, mDatabase->mConnection, "/v1/data/set", std::move(body),
                                [](const BackendReply&, const CloudTaskSource<void>& source) { source.SetResult(); });
}

}  // namespace services::cloud
