#pragma once
// What a failed cloud task carries: the backend's canonical status code and a message fit for a log
// line (never a token or a secret). The codes are the backend's error statuses (docs/protocol.md);
// a failed transport maps to Unavailable, or DeadlineExceeded for a time-out.
#include <string>
#include <string_view>

namespace services::cloud {

enum class ErrorCode {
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

// The protocol's spelling: "PERMISSION_DENIED", ...
const char* ErrorCodeName(ErrorCode code);
// The code named by a protocol status text; Unknown for a text it does not know.
ErrorCode ErrorCodeFromName(std::string_view name);
// The code an error reply's HTTP status stands for, when its body names none.
ErrorCode ErrorCodeFromHttpStatus(int httpStatus);

struct CloudException {
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    int httpStatus = 0;  // the reply's HTTP status; 0 when none arrived or none was sent

    // "PERMISSION_DENIED: <message>"; empty for Ok.
    std::string ToString() const;
};

}  // namespace services::cloud
