#pragma once
// One sign-in provider entry of a user: who the provider says the user is.
#include <string>
#include <utility>

namespace services::cloud {

class UserInfo {
public:
    UserInfo() = default;
    UserInfo(std::string providerId, std::string uid, std::string displayName, std::string email)
        : mProviderId(std::move(providerId)), mUid(std::move(uid)), mDisplayName(std::move(displayName)),
          mEmail(std::move(email)) {}

    // "google.com" or "apple.com".
    const std::string& ProviderId() const { return mProviderId; }
    // The provider's subject for this user (not the backend's user id).
    const std::string& UserId() const { return mUid; }
    const std::string& DisplayName() const { return mDisplayName; }
    const std::string& Email() const { return mEmail; }

private:
    std::string mProviderId;
    std::string mUid;
    std::string mDisplayName;
    std::string mEmail;
};

}  // namespace services::cloud
