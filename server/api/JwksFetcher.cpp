/*
 * Builds the function through which the key cache downloads key documents. The development URL is
 * answered from memory; other URLs must be https and are fetched with short timeouts. Each failure
 * returns the answer without setting ok, and refused URLs and failed downloads are logged too.
 */
#include "server/api/JwksFetcher.h"

#include <httplib.h>

#include "server/auth/DevIdentityProvider.h"
#include "server/base/LogLine.h"

namespace server {

std::int64_t JwksFetcher::MaxAgeOf(const std::string& cacheControl) {
    const std::size_t at = cacheControl.find("max-age=");
    if (at == std::string::npos) return -1;
    std::int64_t seconds = 0;
    std::size_t i = at + 8;
    // "max-age=" with no digit after it counts as absent.
    if (i >= cacheControl.size() || cacheControl[i] < '0' || cacheControl[i] > '9') return -1;
    for (; i < cacheControl.size() && cacheControl[i] >= '0' && cacheControl[i] <= '9'; ++i) {
        seconds = seconds * 10 + (cacheControl[i] - '0');
        // Capping at 366 days inside the loop, after each digit, keeps a very long number from
        // overflowing.
        if (seconds > 366 * 86400) return 366 * 86400;
    }
    return seconds;
}

auth::JwksCache::Fetch JwksFetcher::Make(const auth::DevIdentityProvider* devIdentityProvider) {
    // The closure keeps the bare pointer, hence the lifetime rule on the provider.
    return [devIdentityProvider](const std::string& url) {
        auth::JwksResponse answer;
        if (url == kDevJwksUrl) {
            if (!devIdentityProvider) return answer;
            answer.ok = true;
            answer.body = devIdentityProvider->JwksDocument();
            return answer;
        }
        const std::size_t schemeEnd = url.find("://");
        const std::size_t pathStart = schemeEnd == std::string::npos ? url.npos : url.find('/', schemeEnd + 3);
        if (schemeEnd == std::string::npos || url.compare(0, schemeEnd, "https") != 0 || pathStart == url.npos) {
            LogLine("auth.jwks_url_refused").Add("url", url).Warning();
            return answer;
        }
        httplib::Client client(url.substr(0, pathStart));
        client.enable_server_certificate_verification(true);
        client.set_connection_timeout(kTimeoutSeconds, 0);
        client.set_read_timeout(kTimeoutSeconds, 0);
        httplib::Result result = client.Get(url.substr(pathStart));
        // The result is tested first because a failed connection has no status; the log then shows
        // -1.
        if (!result || result->status != 200) {
            LogLine("auth.jwks_fetch_failed")
                .Add("url", url)
                .Add("status", result ? result->status : -1)
                .Add("error", result ? "" : httplib::to_string(result.error()))
                .Warning();
            return answer;
        }
        answer.ok = true;
        answer.body = result->body;
        answer.maxAgeSeconds = MaxAgeOf(result->get_header_value("Cache-Control"));
        return answer;
    };
}

}  // namespace server
