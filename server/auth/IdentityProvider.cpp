/*
 * Builds the ready-made provider entries for Google and Apple from the caller's client ids, which
 * become the accepted audiences.
 */
#include "server/auth/IdentityProvider.h"

#include <utility>

namespace server::auth {

IdentityProvider IdentityProvider::Google(std::vector<std::string> clientIds) {
    IdentityProvider provider;
    provider.id = kGoogleId;
    // Copies the client ids because the next line moves them; both issuer spellings need the full
    // list and share one key URL.
    provider.issuers.push_back(TrustedIssuer{"https://accounts.google.com", kGoogleJwksUrl, clientIds});
    provider.issuers.push_back(TrustedIssuer{"accounts.google.com", kGoogleJwksUrl, std::move(clientIds)});
    return provider;
}

IdentityProvider IdentityProvider::Apple(std::vector<std::string> clientIds) {
    IdentityProvider provider;
    provider.id = kAppleId;
    provider.issuers.push_back(TrustedIssuer{"https://appleid.apple.com", kAppleJwksUrl, std::move(clientIds)});
    return provider;
}

}  // namespace server::auth
