#pragma once
// The public keys of token issuers, read from their JWKS documents ({"keys": [JWK, ...]}) and kept
// per document URL.
//
// Keys are refetched once they are older than the cache's max age (or the document's own shorter
// max-age), and once when a token names a kid the cached set lacks (issuers publish a new key before
// signing with it). Every fetch of a URL counts toward one rate limit: at most one fetch per
// minFetchIntervalSeconds, whatever the reason, so a flood of tokens with forged kids costs the
// issuer one request per interval. When a refresh fails the previous keys stay in use, for at most
// staleLimitSeconds past their expiry.
//
// Documents over kMaxJwksBytes or with more than kMaxJwksKeys keys are refused whole; keys inside a
// document that cannot be used (another type or curve, too weak, encryption keys) are skipped.
//
// Thread-safe. A fetch runs outside the cache's lock: tokens whose keys are cached and fresh verify
// while another thread waits on the network; the other callers of that moment wait for that one
// fetch and use its result.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/auth/Clock.h"
#include "server/auth/Jwk.h"
#include "server/auth/Result.h"

namespace server::auth {

inline constexpr std::size_t kMaxJwksBytes = 256 * 1024;
inline constexpr std::size_t kMaxJwksKeys = 32;

// What the fetch function answers for one URL.
struct JwksResponse {
    bool ok = false;                   // a 200 answer with a body
    std::string body;                  // the JWKS document text
    std::int64_t maxAgeSeconds = -1;   // its Cache-Control max-age; -1 when absent
};

struct JwksCacheOptions {
    std::int64_t maxAgeSeconds = 3600;             // keys are never kept fresh longer than this
    std::int64_t minFetchIntervalSeconds = 60;     // the rate limit per URL
    std::int64_t staleLimitSeconds = 24 * 3600;    // use of expired keys while refreshes fail
};

class JwksCache {
public:
    // Called from the verifying threads with the document URL; must not call back into the cache.
    using Fetch = std::function<JwksResponse(const std::string& url)>;

    JwksCache(Fetch fetch, Clock clock, JwksCacheOptions options = JwksCacheOptions());
    JwksCache(const JwksCache&) = delete;
    JwksCache& operator=(const JwksCache&) = delete;

    // The max-age of a Cache-Control header value ("public, max-age=19800, must-revalidate" gives
    // 19800), for JwksResponse::maxAgeSeconds; -1 when it has none or it is not a decimal number.
    static std::int64_t MaxAgeFromCacheControl(std::string_view cacheControl);

    // The key `kid` of the document at `url`, fetching it when due. UnknownKey when the document
    // has no such key; KeysUnavailable when no usable copy of the document could be had.
    Result<Jwk> Find(const std::string& url, std::string_view kid);

private:
    struct Entry {
        std::vector<Jwk> keys;
        bool hasKeys = false;
        std::int64_t expiresAt = 0;
        bool attempted = false;
        std::int64_t lastAttempt = 0;
        bool fetching = false;  // set while a fetch of this document is in flight
    };

    bool FetchDue(const Entry& entry, std::int64_t now) const;
    Result<Jwk> Lookup(const std::string& url, const Entry& entry, std::string_view kid, std::int64_t now) const;

    Fetch mFetch;
    Clock mClock;
    JwksCacheOptions mOptions;
    std::mutex mMutex;       // guards mEntries
    std::mutex mFetchMutex;  // one fetch at a time, so waiting callers reuse its result
    std::map<std::string, Entry> mEntries;
};

}  // namespace server::auth
