/*
 * Calls a named backend function by posting JSON to a path built from its name. The name is
 * checked first, the argument is wrapped under "data", and AuthorizedCall carries the request. The
 * reply handler then unwraps "result" into the task.
 */
#include "services/cloud/HttpsCallableReference.h"

#include <algorithm>

#include "services/cloud/AuthorizedCall.h"
#include "services/cloud/Functions.h"

namespace services::cloud {
namespace {

using engine::json::Value;

// The name goes into the URL path as it is.
bool IsValidName(const std::string& name) {
    // Explicit ASCII ranges keep the test independent of the locale. "get_score-2" passes, while
    // "a/b" fails because the slash would add a path segment.
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

CloudTask<HttpsCallableResult> HttpsCallableReference::CallAsync(Value data) const {
    if (!IsValidName(mName)) {
        CloudTaskSource<HttpsCallableResult> source(&mFunctions->mConnection.MainThread());
        // A bad name is reported through the task like other failures, so callers have one error
        // path; the HTTP status is 0 because nothing was sent.
        source.SetException({ErrorCode::InvalidArgument, "a function name is 1-128 letters, digits, '_' or '-'", 0});
        return source.Task();
    }
    Value body = Value::MakeObject();
    body.Set("data", std::move(data));
    return AuthorizedCall<HttpsCallableResult>(
        mFunctions->mSession, mFunctions->mConnection, "/v1/functions/" + mName, std::move(body),
        [](const BackendReply& reply, const CloudTaskSource<HttpsCallableResult>& source) {
            const Value* result = reply.json.Find("result");
            if (result == nullptr) {
                source.SetException({ErrorCode::Internal, "the function's reply lacks \"result\"", reply.httpStatus});
                return;
            }
            source.SetResult(HttpsCallableResult(*result));
        });
}

}  // namespace services::cloud
