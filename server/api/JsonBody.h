#pragma once
// Reading a request body as JSON: strict RFC 8259, at most kMaxDepth levels of nesting.
#include "engine/json/Value.h"
#include "server/api/HttpRequest.h"
#include "server/base/Result.h"

namespace server {

class JsonBody {
public:
    static constexpr int kMaxDepth = 64;

    // InvalidArgument, with the parser's line and column, for a body that is not JSON; an empty body
    // is an error too.
    static Result<engine::json::Value> Parse(const HttpRequest& request);
    // The same, and the body must be an object.
    static Result<engine::json::Value> ParseObject(const HttpRequest& request);
};

}  // namespace server
