/*
 * Serves the remote configuration with its version as the ETag, so a client holding the current
 * version is spared the values. Version and values come from a single snapshot, which keeps the
 * tag and the body of a reply in step.
 */
#include "server/api/ConfigEndpoints.h"

#include "engine/json/Value.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/config/RemoteConfigService.h"

namespace server {

using engine::json::Value;

void ConfigEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("GET", "/v1/config", [&context](const HttpRequest& request, HttpResponse& response) {
        Result<ConfigSnapshot> snapshot = context.config.Snapshot();
        if (!snapshot) return response.SetError(snapshot.GetStatus());
        const std::string version = std::to_string(snapshot.Value().version);
        const std::string etag = "\"" + version + "\"";
        // Added before the comparison so that the 304 carries the tag as well.
        response.headers.emplace_back("ETag", etag);
        // The match is on the exact text, quotes included: at version 7 the header must read "7"
        // with its quotes.
        if (request.Header("if-none-match") == etag) {
            response.status = 304;
            response.body.clear();
            return;
        }
        Value values = Value::MakeObject();
        for (const auto& [key, value] : snapshot.Value().values) values.Set(key, value);
        Value reply = Value::MakeObject();
        reply.Set("version", version);
        reply.Set("values", std::move(values));
        response.SetJson(200, reply);
    });
}

}  // namespace server
