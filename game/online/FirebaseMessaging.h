#pragma once
// Push messaging as the game hears it: the registration token and the messages sent to it. When the
// object starts it waits at the readiness gate (FirebaseInstance) and then follows the SDK's messaging
// events: a token is kept in FirebaseMessagingToken and handed to EventOnTokenReceived, a message to
// EventOnMessageReceived. The gate logs both as well, so each reaches two handlers.
//
// The token and the callback lists are process-wide, as the object is one per game; the SDK's events
// arrive on the main thread (Dispatch phase), so the callbacks run there. The object lets go of the SDK's
// events when it is destroyed, so a scene loaded anew does not hear each token twice.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/cloud/Messaging.h"

namespace game {

class FirebaseMessaging : public engine::Component {
public:
    using TokenReceivedEventArgs = services::cloud::Messaging::TokenReceivedEventArgs;
    using MessageReceivedEventArgs = services::cloud::Messaging::MessageReceivedEventArgs;

    // The last registration token received; empty before the first.
    static const std::string& FirebaseMessagingToken() { return sFirebaseMessagingToken; }
    static std::vector<std::function<void(const TokenReceivedEventArgs&)>> EventOnTokenReceived;
    static std::vector<std::function<void(const MessageReceivedEventArgs&)>> EventOnMessageReceived;

    // Forgets the token and the callbacks (tests; a new player's run).
    static void Reset();

    void Start() override;
    void OnDestroy() override;

private:
    static void OnTokenReceived(const TokenReceivedEventArgs& token);
    static void OnMessageReceived(const MessageReceivedEventArgs& e);

    static std::string sFirebaseMessagingToken;

    // The SDK's listener ids while subscribed; 0 before.
    int mTokenListener = 0;
    int mMessageListener = 0;
};

}  // namespace game
