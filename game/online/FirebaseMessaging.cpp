/*
 * Hands the SDK's push token and messages on to the game's callbacks. The component only attaches
 * and removes the SDK listeners; the token and the callback lists are static, so they outlast it
 * and stay until Reset.
 */
#include "game/online/FirebaseMessaging.h"

#include "engine/core/Ref.h"
#include "game/online/FirebaseInstance.h"
#include "services/cloud/App.h"

namespace game {

std::string FirebaseMessaging::sFirebaseMessagingToken;
std::vector<std::function<void(const FirebaseMessaging::TokenReceivedEventArgs&)>>
    FirebaseMessaging::EventOnTokenReceived;
std::vector<std::function<void(const FirebaseMessaging::MessageReceivedEventArgs&)>>
    FirebaseMessaging::EventOnMessageReceived;

// Clears the static state only; listeners already attached to the SDK stay and keep delivering.
void FirebaseMessaging::Reset() {
    sFirebaseMessagingToken.clear();
    EventOnTokenReceived.clear();
    EventOnMessageReceived.clear();
}

void FirebaseMessaging::Start() {
    // The gate may answer after this object has gone: the step holds it by a checked reference.
    engine::Ref<FirebaseMessaging> self(this);
    FirebaseInstance::ChecAndTryInit([self] {
        FirebaseMessaging* messaging = self.Get();
        // A nonzero token id marks the listeners as attached, so a repeated run adds no second
        // pair.
        if (messaging == nullptr || messaging->mTokenListener != 0) return;
        services::cloud::Messaging& sdk = FirebaseInstance::Instance()->GetMessaging();
        messaging->mTokenListener = sdk.AddTokenReceivedListener(OnTokenReceived);
        messaging->mMessageListener = sdk.AddMessageReceivedListener(OnMessageReceived);
    });
}

void FirebaseMessaging::OnDestroy() {
    // Both listeners are added in one step, so the token id answers for the two.
    if (mTokenListener == 0 || !FirebaseInstance::HasInstance()) return;
    services::cloud::Messaging& sdk = FirebaseInstance::Instance()->GetMessaging();
    sdk.RemoveTokenReceivedListener(mTokenListener);
    sdk.RemoveMessageReceivedListener(mMessageListener);
}

void FirebaseMessaging::OnTokenReceived(const TokenReceivedEventArgs& token) {
    // Stored first, so a callback that reads the static token sees the new one.
    sFirebaseMessagingToken = token.token;
    // A callback may add another: walk a copy.
    const auto callbacks = EventOnTokenReceived;
    for (const auto& callback : callbacks) callback(token);
}

void FirebaseMessaging::OnMessageReceived(const MessageReceivedEventArgs& e) {
    // Copied as for tokens: a callback added during the walk first hears the next message.
    const auto callbacks = EventOnMessageReceived;
    for (const auto& callback : callbacks) callback(e);
}

}  // namespace game
