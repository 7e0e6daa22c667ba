/*
 * Translates a StatusCode into the two forms a reply can show, its upper-case name and its HTTP
 * status. Both are plain lookups over the same enum, and neither switch has a default label, so a
 * compiler that warns about unhandled enumerators points at both when a code is added.
 */
#include "server/base/Status.h"

namespace server {

const char* Status::CodeName(StatusCode code) {
    switch (code) {
        case StatusCode::Ok: return "OK";
        case StatusCode::Cancelled: return "CANCELLED";
        case StatusCode::Unknown: return "UNKNOWN";
        case StatusCode::InvalidArgument: return "INVALID_ARGUMENT";
        case StatusCode::DeadlineExceeded: return "DEADLINE_EXCEEDED";
        case StatusCode::NotFound: return "NOT_FOUND";
        case StatusCode::AlreadyExists: return "ALREADY_EXISTS";
        case StatusCode::PermissionDenied: return "PERMISSION_DENIED";
        case StatusCode::ResourceExhausted: return "RESOURCE_EXHAUSTED";
        case StatusCode::FailedPrecondition: return "FAILED_PRECONDITION";
        case StatusCode::Aborted: return "ABORTED";
        case StatusCode::OutOfRange: return "OUT_OF_RANGE";
        case StatusCode::Unimplemented: return "UNIMPLEMENTED";
        case StatusCode::Internal: return "INTERNAL";
        case StatusCode::Unavailable: return "UNAVAILABLE";
        case StatusCode::DataLoss: return "DATA_LOSS";
        case StatusCode::Unauthenticated: return "UNAUTHENTICATED";
    }
    // Reached only by a number cast to StatusCode that matches no enumerator; HttpStatusOf answers
    // 500 for the same input.
    return "UNKNOWN";
}

// The mapping the callable-function protocol of the big cloud backends uses, so that clients written
// for them read our errors the same way.
int Status::HttpStatusOf(StatusCode code) {
    switch (code) {
        case StatusCode::Ok: return 200;
        // 499 is a convention outside the HTTP standard for a request its client gave up.
        case StatusCode::Cancelled: return 499;
        case StatusCode::InvalidArgument: return 400;
        case StatusCode::DeadlineExceeded: return 504;
        case StatusCode::NotFound: return 404;
        case StatusCode::AlreadyExists: return 409;
        case StatusCode::PermissionDenied: return 403;
        case StatusCode::ResourceExhausted: return 429;
        // The mapping cannot be reversed: this code shares 400 with InvalidArgument and
        // OutOfRange, as Aborted shares 409 with AlreadyExists, so only the code name tells them
        // apart.
        case StatusCode::FailedPrecondition: return 400;
        case StatusCode::Aborted: return 409;
        case StatusCode::OutOfRange: return 400;
        case StatusCode::Unimplemented: return 501;
        case StatusCode::Unavailable: return 503;
        case StatusCode::Unauthenticated: return 401;
        case StatusCode::Unknown:
        case StatusCode::Internal:
        case StatusCode::DataLoss: return 500;
    }
    return 500;
}

}  // namespace server
