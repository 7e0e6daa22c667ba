#pragma once
// A reply as the endpoints write it. JSON by default.
#include <string>
#include <utility>
#include <vector>

namespace engine::json {
class Value;
}

namespace server {

class Status;

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // The account the request acted for, for the request log line (never a token).
    std::string uid;

    void SetJson(int httpStatus, const engine::json::Value& value);
    // {"error": {"status": "PERMISSION_DENIED", "message": "..."}} with the code's HTTP status.
    void SetError(const Status& error);
};

}  // namespace server
