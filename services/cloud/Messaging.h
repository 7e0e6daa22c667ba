#pragma once
// Push messaging: the registration token and the messages sent to it, as events on the main thread.
//
// Nothing happens until the first listener is added. Then the device registers (with the token it
// kept in "cloud_messaging.json" from an earlier run, which the backend gives back unchanged, or for
// a new one) and every token listener hears the token; a listener added later hears the current
// token at once. While at least one message listener is registered, the backend is polled every
// `messagingPollSeconds` and each waiting message reaches the message listeners once. After a
// sign-in the token is registered again with the account, so it goes when the account is deleted;
// a token the backend no longer knows is replaced by a new one (and announced).
//
// Threads: every call from any thread; listeners run on the main thread.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "services/cloud/CloudEvent.h"
#include "services/cloud/Message.h"
#include "services/cloud/PrivateFile.h"

namespace services::cloud {

class AuthSession;
class BackendConnection;

class Messaging {
public:
    struct TokenReceivedEventArgs {
        std::string token;
    };
    struct MessageReceivedEventArgs {
        Message message;
    };

    Messaging(BackendConnection& connection, AuthSession& session);
    Messaging(const Messaging&) = delete;
    Messaging& operator=(const Messaging&) = delete;

    int AddTokenReceivedListener(std::function<void(const TokenReceivedEventArgs&)> listener);
    void RemoveTokenReceivedListener(int id);
    int AddMessageReceivedListener(std::function<void(const MessageReceivedEventArgs&)> listener);
    void RemoveMessageReceivedListener(int id);
    // The last token received; empty before the first.
    std::string Token() const;
    // Main thread, when the App goes: no listener runs after this.
    void Close();

private:
    // Answers false when already started.
    bool StartOnce();
    void Register();
    // Keeps and announces a token the backend gave.
    void Adopt(const std::string& token);
    void Tick();
    void Poll();
    void ScheduleTick();

    BackendConnection& mConnection;
    AuthSession& mSession;
    PrivateFile mFile;
    CloudEvent<TokenReceivedEventArgs> mTokenReceived;
    CloudEvent<MessageReceivedEventArgs> mMessageReceived;

    mutable std::mutex mMutex;
    std::string mToken;
    bool mStarted = false;

    // SDK thread only.
    std::string mKnownToken;  // the token registered or kept from an earlier run
    bool mAnnounced = false;  // the token listeners heard this run's token
    bool mBusy = false;       // a register or poll request is in flight
    bool mRegisterPending = false;  // a sign-in asked for a registration while busy
};

}  // namespace services::cloud
