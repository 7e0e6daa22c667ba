/*
 * Small read-only routes that need no sign-in: the caller's country, a liveness answer and the
 * metrics text. Country and metrics come from services in the shared context.
 */
#include "server/api/InfoEndpoints.h"

#include "engine/json/Value.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/geo/CountryService.h"

namespace server {

using engine::json::Value;

void InfoEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("GET", "/getServerInfo", [&context](const HttpRequest& request, HttpResponse& response) {
        // The default stands when the client address is empty or does not parse.
        std::string country = context.countries.DefaultCountry();
        if (std::optional<IpAddress> address = IpAddress::Parse(request.clientAddress)) {
            country = context.countries.CountryOf(*address);
        }
        Value reply = Value::MakeObject();
        reply.Set("country", country);
        response.SetJson(200, reply);
    });

    // Consults no service, so it shows only that requests are being answered.
    router.Exact("GET", "/health", [](const HttpRequest&, HttpResponse& response) {
        Value reply = Value::MakeObject();
        reply.Set("status", "ok");
        response.SetJson(200, reply);
    });

    router.Exact("GET", "/metrics", [&context](const HttpRequest&, HttpResponse& response) {
        response.status = 200;
        // Replaces the JSON default, since this body is plain text.
        response.contentType = "text/plain; version=0.0.4";
        response.body = context.metricsText();
    });
}

}  // namespace server
