#pragma once
// A request as the endpoints see it, independent of the HTTP library underneath.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query string
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string peerAddress;    // the TCP peer
    std::string clientAddress;  // the client after trusted proxies; empty when unknown
    std::string pathTail;       // for prefix routes: what follows the prefix

    // The first value of a header (name in lower case), or empty.
    std::string_view Header(std::string_view name) const;
    // Every value of a header joined by ", " (how repeated X-Forwarded-For lines combine).
    std::string JoinedHeader(std::string_view name) const;
};

}  // namespace server
