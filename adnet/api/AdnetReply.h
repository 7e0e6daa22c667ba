#pragma once
// An answer of the ad network's HTTP front, independent of the HTTP library: JSON unless told (a
// creative's picture), with its status and how long to hold it back (an app's latency setting).
#include <string>

namespace engine::json {
class Value;
}

namespace server {
class Status;
}

namespace adnet {

struct AdnetReply {
    int status = 200;
    std::string body;
    int delayMs = 0;
    std::string contentType = "application/json";

    static AdnetReply Json(const engine::json::Value& value);
    // {"error": {"status": "INVALID_ARGUMENT", "message": "..."}} with the code's HTTP status, the shape
    // the backend's errors have too.
    static AdnetReply Error(const server::Status& error);
};

}  // namespace adnet
