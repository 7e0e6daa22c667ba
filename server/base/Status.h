#pragma once
// The outcome of a server operation, with the canonical status codes that callable functions and
// every JSON error reply carry ({"error": {"status": "PERMISSION_DENIED", "message": "..."}}).
#include <string>
#include <string_view>
#include <utility>

namespace server {

enum class StatusCode {
    Ok,
    Cancelled,
    Unknown,
    InvalidArgument,
    DeadlineExceeded,
    NotFound,
    AlreadyExists,
    PermissionDenied,
    ResourceExhausted,
    FailedPrecondition,
    Aborted,
    OutOfRange,
    Unimplemented,
    Internal,
    Unavailable,
    DataLoss,
    Unauthenticated,
};

class Status {
public:
    Status() = default;
    Status(StatusCode code, std::string message) : mCode(code), mMessage(std::move(message)) {}

    static Status Ok() { return {}; }

    bool IsOk() const { return mCode == StatusCode::Ok; }
    StatusCode Code() const { return mCode; }
    const std::string& Message() const { return mMessage; }

    // "PERMISSION_DENIED"
    static const char* CodeName(StatusCode code);
    // The HTTP status a reply with this code carries: 400, 401, 403, 404, 409, 429, 500, ...
    static int HttpStatusOf(StatusCode code);

private:
    StatusCode mCode = StatusCode::Ok;
    std::string mMessage;
};

}  // namespace server
