/*
 * Fills in replies as JSON; errors are wrapped in an envelope and go through the same function as
 * successes, so status, body and content type change together.
 */
#include "server/api/HttpResponse.h"

#include "engine/json/Value.h"
#include "server/base/Status.h"

namespace server {

void HttpResponse::SetJson(int httpStatus, const engine::json::Value& value) {
    status = httpStatus;
    body = value.Dump();
    contentType = "application/json";
}

// Headers and uid set earlier are left alone.
void HttpResponse::SetError(const Status& error) {
    engine::json::Value detail = engine::json::Value::MakeObject();
    detail.Set("status", Status::CodeName(error.Code()));
    detail.Set("message", error.Message());
    engine::json::Value reply = engine::json::Value::MakeObject();
    reply.Set("error", std::move(detail));
    SetJson(Status::HttpStatusOf(error.Code()), reply);
}

}  // namespace server
