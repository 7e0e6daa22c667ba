#pragma once
// What SignInWithCredentialAsync takes: a provider's ID token, obtained by the game's sign-in plug-in.
//   auth.SignInWithCredentialAsync(GoogleCredential(idToken));
//   auth.SignInWithCredentialAsync(AppleCredential(identityToken, rawNonce));
#include <string>

namespace services::cloud {

struct Credential {
    std::string providerId;  // "google.com" or "apple.com"
    std::string idToken;     // the provider's signed ID token (at most 16384 bytes)
    // Apple: the raw nonce whose SHA-256 the identity token carries; empty for none. Sent as "nonce".
    std::string nonce;
};

inline constexpr const char* kGoogleProviderId = "google.com";
inline constexpr const char* kAppleProviderId = "apple.com";

Credential GoogleCredential(std::string idToken);
Credential AppleCredential(std::string idToken, std::string rawNonce);

}  // namespace services::cloud
