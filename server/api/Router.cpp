/*
 * Keeps the routes in one list in the order they were added and scans it for each request. The
 * first route whose path and method both fit takes the request, so an exact path must be added
 * before a prefix that covers it.
 */
#include "server/api/Router.h"

#include "server/base/Status.h"

namespace server {

void Router::Exact(std::string method, std::string path, Handler handler) {
    // Built first, because the next line moves method and path away.
    std::string name = method + " " + path;
    mRoutes.push_back({std::move(method), std::move(path), false, std::move(name), std::move(handler)});
}

void Router::Prefix(std::string method, std::string prefix, Handler handler) {
    std::string name = method + " " + prefix + "*";
    mRoutes.push_back({std::move(method), std::move(prefix), true, std::move(name), std::move(handler)});
}

std::string Router::Dispatch(HttpRequest& request, HttpResponse& response) const {
    bool pathKnown = false;
    for (const Route& route : mRoutes) {
        // A prefix needs a remainder: "/v1/functions/" alone does not match its own prefix, while
        // "/v1/functions/ping" does and leaves "ping" as the tail.
        const bool matches = route.prefix ? request.path.size() > route.path.size() &&
                                                request.path.compare(0, route.path.size(), route.path) == 0
                                          : request.path == route.path;
        if (!matches) continue;
        // The scan goes on after a method mismatch, since a later route may serve the same path
        // with the right method.
        pathKnown = true;
        if (route.method != request.method) continue;
        request.pathTail = route.prefix ? request.path.substr(route.path.size()) : std::string();
        route.handler(request, response);
        return route.name;
    }
    if (pathKnown) {
        response.SetError({StatusCode::InvalidArgument, request.method + " is not served at " + request.path});
        // Assigned after SetError so that 405 is the status that stands.
        response.status = 405;
        return "method-not-allowed";
    }
    response.SetError({StatusCode::NotFound, "nothing is served at " + request.path});
    return "not-found";
}

std::vector<std::string> Router::RouteNames() const {
    std::vector<std::string> names;
    for (const Route& route : mRoutes) names.push_back(route.name);
    return names;
}

}  // namespace server
