/*
 * Takes an absolute URL apart and joins the parts again for origins and log lines. Parse cuts from
 * the outside in: scheme, fragment, authority, then host and port, and last the target. A part
 * that fails its check ends the parse with nothing, so a caller never sees a half-filled Url.
 */
#include "engine/net/Url.h"

#include <cctype>

namespace engine {

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool ParsePort(std::string_view text, int& port) {
    // Five digits at most keep the sum far from overflow; 70000 still gets through the loop and
    // fails the range check below. `port` is written only on success.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}
}  // namespace

std::string Url::Origin() const {
    std::string out = scheme + "://";
    // Parse lets a colon into a host only from inside brackets, so a colon here means IPv6.
    if (host.find(':') != std::string::npos) {
        out += "[" + host + "]";
    } else {
        out += host;
    }
    out += ":" + std::to_string(port);
    return out;
}

std::string Url::ForLog() const {
    return Origin() + target.substr(0, target.find('?'));
}

std::optional<Url> Url::Parse(std::string_view text) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = Lower(text.substr(0, schemeEnd));
    if (url.scheme == "http") {
        url.port = 80;
    } else if (url.scheme == "https") {
        url.port = 443;
    } else {
        return std::nullopt;
    }

    std::string_view rest = text.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find('#'));
    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Only the authority is searched; an '@' in the path or query is allowed.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host;
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For "[::1]:8080" the closing bracket is at 4, so the host is the 3 characters "::1" and
        // ":8080" is left for the port.
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
            if (portText.empty()) return std::nullopt;
        }
        if (host.empty()) return std::nullopt;
        for (char c : host) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return std::nullopt;
        }
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            // Refused here because an empty portText means "no port named" further down, and
            // "host:" would quietly get the default.
            if (portText.empty()) return std::nullopt;
        }
        if (host.empty()) return std::nullopt;
        for (char c : host) {
            if (!IsHostChar(c)) return std::nullopt;
        }
    }
    // Without a port in the URL, the scheme's default set above stays.
    if (!portText.empty() && !ParsePort(portText, url.port)) return std::nullopt;
    url.host = Lower(host);

    for (char c : target) {
        // Control characters and spaces would let a caller smuggle extra request lines.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
    }
    if (target.empty()) {
        url.target = "/";
    } else if (target.front() == '?') {
        url.target = "/" + std::string(target);
    } else {
        url.target = std::string(target);
    }
    return url;
}

}  // namespace engine
