#pragma once
// An absolute http or https URL split into the parts a request needs:
//   "https://api.example.com:8443/v1/getServerInfo?x=1#top"
//   → scheme "https", host "api.example.com", port 8443, target "/v1/getServerInfo?x=1".
// IPv6 literals keep their brackets off in `host` ("[::1]" → "::1"). The fragment is dropped (it is
// never sent). User info ("user:pass@") is refused rather than sent in the clear. No percent-decoding:
// the target goes out as written.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case; without brackets for IPv6
    int port = 0;        // 1..65535; the scheme's default when the URL names none
    std::string target;  // path and query, "/" at least

    bool IsHttps() const { return scheme == "https"; }
    // "scheme://host:port", brackets restored around an IPv6 host.
    std::string Origin() const;
    // Origin and path without the query, for log lines (queries may carry tokens).
    std::string ForLog() const;

    // Nothing for anything that is not an absolute http(s) URL with a host.
    static std::optional<Url> Parse(std::string_view text);
};

}  // namespace engine
