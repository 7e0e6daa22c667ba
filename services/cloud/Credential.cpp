/*
 * Builds sign-in credentials from a provider's ID token; Google's leaves the nonce empty, Apple's
 * carries the raw one.
 */
#include "services/cloud/Credential.h"

#include <utility>

namespace services::cloud {

Credential GoogleCredential(std::string idToken) { return Credential{kGoogleProviderId, std::move(idToken), {}}; }

Credential AppleCredential(std::string idToken, std::string rawNonce) {
    return Credential{kAppleProviderId, std::move(idToken), std::move(rawNonce)};
}

}  // namespace services::cloud
