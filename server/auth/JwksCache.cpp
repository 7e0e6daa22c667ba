/*
 * Finds a token issuer's key by URL and kid, fetching and parsing the key document when the cached
 * copy cannot answer. Find tries the cache under mMutex, then takes mFetchMutex, checks again
 * whether a fetch is still due, and releases mMutex for the network call. The two mutexes are
 * taken in that order, mFetchMutex before mMutex, and mMutex is not held while waiting for
 * mFetchMutex. The paths that miss the fresh cache end in Lookup, which decides whether the stored
 * keys may still be used. MaxAgeFromCacheControl stands apart and keeps no state.
 */
#include "server/auth/JwksCache.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"

namespace server::auth {

namespace {
constexpr std::string_view kTag = "[Auth] ";
constexpr int kMaxJwksDepth = 8;

// The first match wins when a document repeats a kid.
const Jwk* FindKid(const std::vector<Jwk>& keys, std::string_view kid) {
    for (const Jwk& key : keys) {
        if (key.Kid() == kid) return &key;
    }
    return nullptr;
}

// The usable keys of a JWKS document, or a reason it is refused.
std::optional<std::vector<Jwk>> ParseDocument(std::string_view body, std::string& reason) {
    // Checked before parsing, so the size of the body bounds the parser's work.
    if (body.size() > kMaxJwksBytes) {
        reason = "the document is larger than " + std::to_string(kMaxJwksBytes) + " bytes";
        return std::nullopt;
    }
    engine::json::ParseResult parsed = engine::json::Parse(body, kMaxJwksDepth);
    const engine::json::Value* keys = parsed ? parsed.value.Find("keys") : nullptr;
    if (keys == nullptr || !keys->IsArray()) {
        reason = "the document is not a JSON object with a \"keys\" array";
        return std::nullopt;
    }
    if (keys->Size() > kMaxJwksKeys) {
        reason = "the document lists more than " + std::to_string(kMaxJwksKeys) + " keys";
        return std::nullopt;
    }
    std::vector<Jwk> usable;
    for (const engine::json::Value& element : keys->Elements()) {
        Result<Jwk> key = Jwk::FromJson(element);
        // Keys are found by kid alone, so one without a kid could not be asked for and is skipped.
        // If nothing is usable the list is empty but still counts as a successful fetch, and
        // lookups then give UnknownKey.
        if (key && !key->Kid().empty()) usable.push_back(std::move(key).Value());
    }
    return usable;
}
}  // namespace

std::int64_t JwksCache::MaxAgeFromCacheControl(std::string_view cacheControl) {
    // Directives are comma-separated and case-insensitive; max-age's value is digits only.
    constexpr std::string_view kName = "max-age=";
    constexpr std::int64_t kLimit = 10 * 365 * 24 * 3600;
    std::size_t start = 0;
    while (start <= cacheControl.size()) {
        std::size_t end = cacheControl.find(',', start);
        if (end == std::string_view::npos) end = cacheControl.size();
        std::string_view directive = cacheControl.substr(start, end - start);
        const std::size_t first = directive.find_first_not_of(" \t");
        directive = first == std::string_view::npos ? std::string_view() : directive.substr(first);
        // For a blank directive the search gives npos, and npos + 1 wraps to 0, which leaves an
        // empty view.
        directive = directive.substr(0, directive.find_last_not_of(" \t") + 1);
        // At least one character must follow the "=", so a bare "max-age=" does not match and the
        // scan moves on.
        bool named = directive.size() > kName.size();
        for (std::size_t i = 0; named && i < kName.size(); ++i) {
            named = std::tolower(static_cast<unsigned char>(directive[i])) == kName[i];
        }
        if (named) {
            std::int64_t seconds = 0;
            for (const char c : directive.substr(kName.size())) {
                if (c < '0' || c > '9') return -1;
                // Clamping at each digit keeps the product far below the 64-bit limit however many
                // digits follow; once reached, the limit stays.
                seconds = std::min(kLimit, seconds * 10 + (c - '0'));
            }
            return seconds;
        }
        // After the last directive end equals the size, so start passes it and the loop stops.
        start = end + 1;
    }
    return -1;
}

JwksCache::JwksCache(Fetch fetch, Clock clock, JwksCacheOptions options)
    : mFetch(std::move(fetch)), mClock(std::move(clock)), mOptions(options) {
    TV_ASSERT(mFetch && mClock, "give the JWKS cache a fetch function and a clock");
}

bool JwksCache::FetchDue(const Entry& entry, std::int64_t now) const {
    return !entry.attempted || now - entry.lastAttempt >= mOptions.minFetchIntervalSeconds;
}

Result<Jwk> JwksCache::Lookup(const std::string& url, const Entry& entry, std::string_view kid,
                              std::int64_t now) const {
    if (!entry.hasKeys) return AuthError{AuthErrorCategory::KeysUnavailable, "no keys could be fetched from " + url};
    // Expired keys are still served within this limit. With the defaults, keys fetched at 0 expire
    // at 3600 and are refused from 3600 + 86400 = 90000 on.
    if (now >= entry.expiresAt + mOptions.staleLimitSeconds) {
        return AuthError{AuthErrorCategory::KeysUnavailable, "the keys from " + url + " are too old to trust"};
    }
    if (const Jwk* key = FindKid(entry.keys, kid)) return *key;
    return AuthError{AuthErrorCategory::UnknownKey, "no key \"" + std::string(kid) + "\" at " + url};
}

Result<Jwk> JwksCache::Find(const std::string& url, std::string_view kid) {
    const std::int64_t now = mClock();
    {
        std::lock_guard lock(mMutex);
        const Entry& entry = mEntries[url];
        // The returned Jwk is a copy that shares the key, so it stays valid after the lock is
        // released and the entry's list is replaced.
        if (entry.hasKeys && now < entry.expiresAt) {
            if (const Jwk* key = FindKid(entry.keys, kid)) return *key;
        }
        // While a fetch is in flight its result is awaited rather than reporting no keys.
        if (!entry.fetching && !FetchDue(entry, now)) return Lookup(url, entry, kid, now);
    }

    std::lock_guard fetchLock(mFetchMutex);
    {
        std::lock_guard lock(mMutex);
        Entry& entry = mEntries[url];
        // Another caller fetched this document while this one waited for the fetch lock.
        if (!FetchDue(entry, now)) return Lookup(url, entry, kid, now);
        entry.attempted = true;
        entry.lastAttempt = now;
        entry.fetching = true;
    }

    JwksResponse response;
    try {
        // An exception is treated as a failed answer. If it escaped, fetching would stay set for
        // this URL.
        response = mFetch(url);
    } catch (...) {
        response = JwksResponse();
    }
    std::string reason = "the fetch failed";
    std::optional<std::vector<Jwk>> keys;
    if (response.ok) keys = ParseDocument(response.body, reason);

    std::lock_guard lock(mMutex);
    Entry& entry = mEntries[url];
    entry.fetching = false;
    if (keys) {
        std::int64_t maxAge = mOptions.maxAgeSeconds;
        if (response.maxAgeSeconds >= 0) maxAge = std::min(maxAge, response.maxAgeSeconds);
        // Keys stay fresh at least until the next fetch is allowed. With the defaults, a max-age
        // of 0 becomes 60 and one of 19800 becomes 3600.
        maxAge = std::max(maxAge, mOptions.minFetchIntervalSeconds);
        entry.keys = std::move(*keys);
        entry.hasKeys = true;
        entry.expiresAt = now + maxAge;
    } else {
        engine::Log::Warning(std::string(kTag) + "keys from " + url + " not refreshed: " + reason);
    }
    // After a failed refresh the entry still holds its earlier keys, so this can succeed with
    // them.
    return Lookup(url, entry, kid, now);
}

}  // namespace server::auth
