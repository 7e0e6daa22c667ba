#pragma once
// The signed-in user as the backend describes it (docs/protocol.md, the sign-in reply's "user").
#include <optional>
#include <string>
#include <vector>

#include "services/cloud/UserInfo.h"

namespace engine::json {
class Value;
}

namespace services::cloud {

class User {
public:
    User() = default;

    // The backend's user id (28 characters).
    const std::string& UserId() const { return mUserId; }
    // The id that keys the player's data node and leaderboard entries: the device id of an anonymous
    // account, the user id otherwise.
    const std::string& PlayerId() const { return mPlayerId; }
    bool IsAnonymous() const { return mIsAnonymous; }
    // "anonymous", "google.com" or "apple.com".
    const std::string& ProviderId() const { return mProviderId; }
    const std::string& DisplayName() const { return mDisplayName; }
    const std::string& Email() const { return mEmail; }
    // One entry per provider; empty for an anonymous user.
    const std::vector<UserInfo>& ProviderData() const { return mProviderData; }

    // Nothing when `json` lacks the uid or playerId, or a member has the wrong type.
    static std::optional<User> FromJson(const engine::json::Value& json);
    engine::json::Value ToJson() const;

private:
    std::string mUserId;
    std::string mPlayerId;
    bool mIsAnonymous = false;
    std::string mProviderId;
    std::string mDisplayName;
    std::string mEmail;
    std::vector<UserInfo> mProviderData;
};

}  // namespace services::cloud
