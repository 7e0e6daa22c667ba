#pragma once
// Internal to services/cloud: one backend request's outcome, as BackendConnection hands it over.
#include "engine/json/Value.h"
#include "services/cloud/CloudException.h"

namespace services::cloud {

struct BackendReply {
    bool ok = false;      // a 2xx reply whose body parsed (an empty body reads as null), or a 304
    int httpStatus = 0;   // 0 when no reply arrived
    engine::json::Value json;  // the parsed body; null when empty or not JSON
    CloudException error;      // when !ok: the reply's error status and message, or the transport's

    bool IsCancelled() const { return !ok && error.code == ErrorCode::Cancelled; }
};

}  // namespace services::cloud
