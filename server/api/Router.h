#pragma once
// Routes by method and path: exact paths, and prefixes whose remainder the handler reads from
// HttpRequest::pathTail ("/v1/functions/" + name). Routes are added before the server starts and
// only read afterwards, so dispatch takes no lock.
#include <functional>
#include <string>
#include <vector>

#include "server/api/HttpRequest.h"
#include "server/api/HttpResponse.h"

namespace server {

class Router {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    void Exact(std::string method, std::string path, Handler handler);
    void Prefix(std::string method, std::string prefix, Handler handler);

    // Runs the matching handler and answers its route's name ("POST /v1/functions/*") for the
    // metrics; a path nobody serves answers 404, a known path with another method 405.
    std::string Dispatch(HttpRequest& request, HttpResponse& response) const;

    // Every route's name, in the order added.
    std::vector<std::string> RouteNames() const;

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix = false;
        std::string name;
        Handler handler;
    };

    std::vector<Route> mRoutes;
};

}  // namespace server
