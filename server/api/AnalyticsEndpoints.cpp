/*
 * Accepts batches of analytics events and crashes over HTTP and reports what became of their
 * entries. Both routes take the same path: parse the body as a JSON object, hand it to the
 * analytics service with the address whose share it draws on, and let Reply turn the report into
 * JSON. A body that does not parse never reaches the service.
 */
#include "server/api/AnalyticsEndpoints.h"

#include "server/analytics/AnalyticsService.h"
#include "server/api/JsonBody.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/geo/IpAddress.h"

namespace server {
namespace {

using engine::json::Value;

// A batch with refused entries still answers 200, so the client must read the lists. One refused
// entry gives "rejected": [{"index": 1, "reason": "..."}]. The trimmed list has the same shape,
// except that the caller names its text key: "param" for events, "field" for crashes.
void Reply(const Result<BatchReport>& report, const char* trimmedKey, HttpResponse& response) {
    if (!report) return response.SetError(report.GetStatus());
    Value rejected = Value::MakeArray();
    for (const BatchReport::Note& note : report.Value().rejected) {
        Value item = Value::MakeObject();
        item.Set("index", static_cast<std::int64_t>(note.index));
        item.Set("reason", note.text);
        rejected.Push(std::move(item));
    }
    Value trimmed = Value::MakeArray();
    for (const BatchReport::Note& note : report.Value().trimmed) {
        Value item = Value::MakeObject();
        item.Set("index", static_cast<std::int64_t>(note.index));
        item.Set(trimmedKey, note.text);
        trimmed.Push(std::move(item));
    }
    Value reply = Value::MakeObject();
    reply.Set("accepted", static_cast<std::int64_t>(report.Value().accepted));
    reply.Set("rejected", std::move(rejected));
    reply.Set("trimmed", std::move(trimmed));
    response.SetJson(200, reply);
}

// Whose address share an upload draws on: a whole IPv6 /64 is one subscriber's.
std::string ShareAddress(const HttpRequest& request) {
    const std::optional<IpAddress> address = IpAddress::Parse(request.clientAddress);
    // An address that does not parse is used as it stands, so such uploads still count against
    // some share.
    return address ? address->SubscriberPrefix() : request.clientAddress;
}

}  // namespace

// The handlers keep a reference to context, so it must outlive the router's use of them.
void AnalyticsEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("POST", "/v1/analytics/events", [&context](const HttpRequest& request, HttpResponse& response) {
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Reply(context.analytics.IngestEvents(body.Value(), ShareAddress(request)), "param", response);
    });
    router.Exact("POST", "/v1/analytics/crashes", [&context](const HttpRequest& request, HttpResponse& response) {
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Reply(context.analytics.IngestCrashes(body.Value(), ShareAddress(request)), "field", response);
    });
}

}  // namespace server
