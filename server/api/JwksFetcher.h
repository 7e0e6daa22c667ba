#pragma once
// Fetches the sign-in providers' published keys over HTTPS (certificates verified) for the auth
// module's key cache, answering the development identity provider's document in-process, so the
// server never calls itself.
#include <string>

#include "server/auth/JwksCache.h"

namespace server {

namespace auth {
class DevIdentityProvider;
}

class JwksFetcher {
public:
    // The URL under which the development provider's keys are "published" to the verifier.
    static constexpr const char* kDevJwksUrl = "internal:dev-idp/jwks";
    static constexpr int kTimeoutSeconds = 5;

    // `devIdentityProvider` may be null; it must outlive the fetcher.
    static auth::JwksCache::Fetch Make(const auth::DevIdentityProvider* devIdentityProvider);

    // "public, max-age=19809, must-revalidate" -> 19809; -1 when absent.
    static std::int64_t MaxAgeOf(const std::string& cacheControl);
};

}  // namespace server
