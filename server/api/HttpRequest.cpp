/*
 * Header lookups compare names exactly, which relies on the stored names being in lower case.
 */
#include "server/api/HttpRequest.h"

namespace server {

std::string_view HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // The view points into this request and must not outlive it.
        if (key == name) return value;
    }
    return {};
}

std::string HttpRequest::JoinedHeader(std::string_view name) const {
    std::string joined;
    for (const auto& [key, value] : headers) {
        if (key != name) continue;
        if (!joined.empty()) joined += ", ";
        joined += value;
    }
    return joined;
}

}  // namespace server
