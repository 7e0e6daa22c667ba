/*
 * Converts the signed-in user to and from JSON. FromJson fills a local User and gives it out only
 * after its checks pass, so a failed check yields nothing rather than a half-filled user. ToJson
 * writes the same member names that FromJson reads; a name changed on one side must change on the
 * other.
 */
#include "services/cloud/User.h"

#include "engine/json/Value.h"

namespace services::cloud {
namespace {

using engine::json::Value;

// A string member: absent reads as empty; present with another type fails.
bool ReadString(const Value& object, const char* key, std::string& out) {
    const Value* member = object.Find(key);
    if (member == nullptr || member->IsNull()) return true;
    if (!member->IsString()) return false;
    out = member->AsString();
    return true;
}

}  // namespace

std::optional<User> User::FromJson(const Value& json) {
    if (!json.IsObject()) return std::nullopt;
    User user;
    if (!ReadString(json, "uid", user.mUserId) || !ReadString(json, "playerId", user.mPlayerId) ||
        !ReadString(json, "providerId", user.mProviderId) || !ReadString(json, "displayName", user.mDisplayName) ||
        !ReadString(json, "email", user.mEmail)) {
        return std::nullopt;
    }
    // ReadString lets an absent or null member through as empty, so the two required ids are
    // checked here; a "uid" of "" is refused just like a missing one.
    if (user.mUserId.empty() || user.mPlayerId.empty()) return std::nullopt;
    const Value* anonymous = json.Find("isAnonymous");
    // Unlike the strings, this member has no default: absent, null or not a boolean fails the
    // whole parse.
    if (anonymous == nullptr || !anonymous->IsBool()) return std::nullopt;
    user.mIsAnonymous = anonymous->AsBool();
    // A missing or non-array "providers" leaves the list empty and still succeeds, but one bad
    // entry inside an array rejects the whole user.
    if (const Value* providers = json.Find("providers"); providers != nullptr && providers->IsArray()) {
        for (const Value& entry : providers->Elements()) {
            // Declared inside the loop because ReadString leaves its output untouched for an
            // absent member; shared strings could carry over the previous entry's value.
            std::string providerId, uid, displayName, email;
            if (!entry.IsObject() || !ReadString(entry, "providerId", providerId) || !ReadString(entry, "uid", uid) ||
                !ReadString(entry, "displayName", displayName) || !ReadString(entry, "email", email)) {
                return std::nullopt;
            }
            user.mProviderData.emplace_back(std::move(providerId), std::move(uid), std::move(displayName),
                                            std::move(email));
        }
    }
    return user;
}

Value User::ToJson() const {
    Value json = Value::MakeObject();
    json.Set("uid", mUserId);
    json.Set("playerId", mPlayerId);
    json.Set("isAnonymous", mIsAnonymous);
    json.Set("providerId", mProviderId);
    json.Set("displayName", mDisplayName);
    json.Set("email", mEmail);
    Value providers = Value::MakeArray();
    for (const UserInfo& info : mProviderData) {
        Value entry = Value::MakeObject();
        entry.Set("providerId", info.ProviderId());
        entry.Set("uid", info.UserId());
        entry.Set("displayName", info.DisplayName());
        entry.Set("email", info.Email());
        providers.Push(std::move(entry));
    }
    json.Set("providers", std::move(providers));
    return json;
}

}  // namespace services::cloud
