/*
 * Names transport errors for log lines and finds response headers without regard to letter case.
 */
#include "engine/net/HttpResponse.h"

#include <cctype>

namespace engine {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::InvalidRequest: return "InvalidRequest";
        case HttpError::Connect: return "Connect";
        case HttpError::Timeout: return "Timeout";
        case HttpError::Tls: return "Tls";
        case HttpError::Transfer: return "Transfer";
        case HttpError::BodyTooLarge: return "BodyTooLarge";
        case HttpError::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

std::string_view HttpResponse::FindHeader(std::string_view name) const {
    for (const HttpHeader& header : headers) {
        // Equal lengths are needed for a match, and they keep the index below inside both strings.
        if (header.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(header.name[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        }
        // The view points into this header's own string, so it must not outlive the response or a
        // change to its headers.
        if (same) return header.value;
    }
    return {};
}

}  // namespace engine
