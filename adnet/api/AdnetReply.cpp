/*
 * Builds JSON replies from a value or from a failed status; Error wraps the status in an "error"
 * object and goes through Json for the body.
 */
#include "adnet/api/AdnetReply.h"

#include "engine/json/Value.h"
#include "server/base/Status.h"

namespace adnet {

AdnetReply AdnetReply::Json(const engine::json::Value& value) {
    AdnetReply reply;
    reply.body = value.Dump();
    return reply;
}

AdnetReply AdnetReply::Error(const server::Status& error) {
    engine::json::Value detail = engine::json::Value::MakeObject();
    detail.Set("status", server::Status::CodeName(error.Code()));
    detail.Set("message", error.Message());
    engine::json::Value body = engine::json::Value::MakeObject();
    body.Set("error", std::move(detail));
    AdnetReply reply = Json(body);
    // Json leaves the status at 200, so the error's HTTP status has to be set afterwards.
    reply.status = server::Status::HttpStatusOf(error.Code());
    return reply;
}

}  // namespace adnet
