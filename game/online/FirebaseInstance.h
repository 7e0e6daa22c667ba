#pragma once
// The gate every online feature passes first: the cloud SDK's readiness check, run once, and the callbacks
// that waited for it. Sign-in, remote configuration, analytics and messaging each call ChecAndTryInit with
// the step that needs the SDK; the first call starts the check, later ones join the queue, and once the
// check succeeds every queued step runs in the order it came and later calls run at once.
//
// A failed check logs "Could not resolve all Firebase dependencies: <status>" and keeps the queue: the
// steps run after a later check succeeds, which the next ChecAndTryInit starts. The SDK's check answers
// from its own set-up (it never waits for the backend), so it fails only without a usable backend address.
//
// The SDK is the cloud App alive (services::cloud::App::DefaultInstance). Once it is ready, its messaging
// token and messages are logged here too ("Received Registration Token: ", "Received a new message
// from: "), besides what FirebaseMessaging does with them.
//
// Main thread only: the check's answer is taken on the main thread (a main-thread continuation, in a
// Dispatch phase), so the queue needs no lock and every step runs where game state may be touched.
#include <functional>
#include <vector>

#include "services/cloud/Messaging.h"

namespace services::cloud {
class App;
}

namespace game {

class FirebaseInstance {
public:
    using Callback = std::function<void()>;

    static bool HasInstance() { return sInstance != nullptr; }
    // The ready SDK; null before the check succeeded.
    static services::cloud::App* Instance() { return sInstance; }
    static void ChecAndTryInit(Callback callback);

    static void OnTokenReceived(const services::cloud::Messaging::TokenReceivedEventArgs& token);
    static void OnMessageReceived(const services::cloud::Messaging::MessageReceivedEventArgs& e);

    // Forgets the SDK, the queue and a check in flight: before the App it was checked against goes (at
    // exit, between tests).
    static void Reset();

private:
    // `app` null: there is no SDK at all.
    static void OnChecked(services::cloud::App* app, int generation, bool available, const char* statusName);

    static services::cloud::App* sInstance;
    static std::vector<Callback> EventOnInitSuccess;
    static bool sIsInitializing;
    // Grows at each Reset, so the answer of a check started before it is ignored.
    static int sGeneration;
};

}  // namespace game
