/*
 * Translates error codes to and from the protocol's names, and HTTP statuses to codes. Both name
 * lookups scan one table, so a code and its spelling cannot drift apart between directions. Each
 * lookup has a fallback instead of a failure, so callers always get a usable code or text. An
 * exception's log text is built on the same table.
 */
#include "services/cloud/CloudException.h"

namespace services::cloud {
namespace {

struct NamedCode {
    ErrorCode code;
    const char* name;
};

// A code without a row here would print as "UNKNOWN", and its protocol name would be read back as
// Unknown.
constexpr NamedCode kNames[] = {
    {ErrorCode::Ok, "OK"},
    {ErrorCode::Cancelled, "CANCELLED"},
    {ErrorCode::Unknown, "UNKNOWN"},
    {ErrorCode::InvalidArgument, "INVALID_ARGUMENT"},
    {ErrorCode::DeadlineExceeded, "DEADLINE_EXCEEDED"},
    {ErrorCode::NotFound, "NOT_FOUND"},
    {ErrorCode::AlreadyExists, "ALREADY_EXISTS"},
    {ErrorCode::PermissionDenied, "PERMISSION_DENIED"},
    {ErrorCode::ResourceExhausted, "RESOURCE_EXHAUSTED"},
    {ErrorCode::FailedPrecondition, "FAILED_PRECONDITION"},
    {ErrorCode::Aborted, "ABORTED"},
    {ErrorCode::OutOfRange, "OUT_OF_RANGE"},
    {ErrorCode::Unimplemented, "UNIMPLEMENTED"},
    {ErrorCode::Internal, "INTERNAL"},
    {ErrorCode::Unavailable, "UNAVAILABLE"},
    {ErrorCode::DataLoss, "DATA_LOSS"},
    {ErrorCode::Unauthenticated, "UNAUTHENTICATED"},
};

}  // namespace

const char* ErrorCodeName(ErrorCode code) {
    for (const NamedCode& entry : kNames) {
        if (entry.code == code) return entry.name;
    }
    return "UNKNOWN";
}

// The match is exact and case-sensitive: "NOT_FOUND" gives NotFound, "not_found" gives Unknown.
ErrorCode ErrorCodeFromName(std::string_view name) {
    for (const NamedCode& entry : kNames) {
        if (name == entry.name) return entry.code;
    }
    return ErrorCode::Unknown;
}

ErrorCode ErrorCodeFromHttpStatus(int httpStatus) {
    switch (httpStatus) {
        case 400: return ErrorCode::InvalidArgument;
        case 401: return ErrorCode::Unauthenticated;
        case 403: return ErrorCode::PermissionDenied;
        case 404: return ErrorCode::NotFound;
        case 409: return ErrorCode::Aborted;
        case 413: return ErrorCode::InvalidArgument;
        case 429: return ErrorCode::ResourceExhausted;
        case 501: return ErrorCode::Unimplemented;
        case 503: return ErrorCode::Unavailable;
        case 504: return ErrorCode::DeadlineExceeded;
        default: break;
    }
    // Reached only by statuses without a case above: 500 and 502 become Internal, while 418 or 0
    // falls through to Unknown.
    if (httpStatus >= 500) return ErrorCode::Internal;
    return ErrorCode::Unknown;
}

std::string CloudException::ToString() const {
    if (code == ErrorCode::Ok) return {};
    std::string text = ErrorCodeName(code);
    if (!message.empty()) text += ": " + message;
    return text;
}

}  // namespace services::cloud
