#pragma once
// Who may sign ID tokens for a sign-in provider: each trusted issuer ("iss"), where its keys are
// published, and the client ids ("aud") a token must be issued to.
#include <string>
#include <vector>

namespace server::auth {

struct TrustedIssuer {
    std::string issuer;                  // exact "iss" value
    std::string jwksUrl;                 // its JWKS document
    std::vector<std::string> audiences;  // accepted client ids; a token's "aud" must name one
};

struct IdentityProvider {
    static constexpr const char* kGoogleId = "google.com";
    static constexpr const char* kAppleId = "apple.com";
    static constexpr const char* kGoogleJwksUrl = "https://www.googleapis.com/oauth2/v3/certs";
    static constexpr const char* kAppleJwksUrl = "https://appleid.apple.com/auth/keys";

    // Google signs as "https://accounts.google.com" and, for older clients, "accounts.google.com".
    static IdentityProvider Google(std::vector<std::string> clientIds);
    static IdentityProvider Apple(std::vector<std::string> clientIds);

    std::string id;  // "google.com", "apple.com"
    std::vector<TrustedIssuer> issuers;
};

}  // namespace server::auth
