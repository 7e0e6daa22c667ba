#pragma once
// Who the player is to the backend, and the sign-in sequences. The object follows the cloud SDK's
// authentication state once the readiness gate (FirebaseInstance) is open; until the state's first report
// nothing about the user is known and every sign-in refuses to run. It lives across scene loads.
//
// User id: the key of the player's cloud data and leaderboard entries. For an anonymous player it is the
// device's unique id (SaveGameManager::GetUDID, which is also the id the anonymous sign-in sends), for a
// provider account the backend's user id. Texts that are "null" to other parts are empty strings here.
//
// Sign-in sequences run as frame tasks that look at the SDK's task once per frame, and call their callback
// exactly once, also when they refuse to start (then no task runs and the handle is empty). This holds the
// anonymous sequence and sign-out; the Google and Apple sequences come with the sign-in plug-ins.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/TaskHandle.h"
#include "game/foundation/SingletonMono.h"
#include "services/cloud/User.h"

namespace engine {
class Task;
}

namespace game {

class FirebaseAuth : public SingletonMono<FirebaseAuth> {
public:
    using SignInCallback = std::function<void(bool)>;

    // The SDK is ready and the state listener attached.
    bool Initialized = false;
    // The SDK has reported the authentication state at least once (then for the rest of the process).
    bool AuthStateInitialized = false;
    // Run once at the next state report, then emptied.
    std::vector<std::function<void()>> InitializeEvent;
    // Run at every state report.
    std::vector<std::function<void()>> AuthStateChangedEvent;

    void Start() override;
    void OnDestroy() override;

    bool IsInitialized() const { return AuthStateInitialized; }
    bool IsLoggedIn() const;
    // Empty when not logged in.
    std::string GetUserId() const;
    std::string GetUserIdReal() const;
    // True also for a player who is not signed in at all.
    bool IsAnonymous() const;
    bool IsGoogle() const;
    bool IsApple() const;

    void RegisterInitialize(std::function<void()> callback);
    engine::TaskHandle SignInAnonymous(SignInCallback callback = {});
    void SignOut();

private:
    void InitializeFirebase();
    void OnAuthStateChanged();
    // The SDK's current user; none before the gate is open.
    std::optional<services::cloud::User> CurrentUser() const;
    bool HasProvider(const char* providerId) const;
    engine::Task C_SignInAnonymous(SignInCallback callback);

    int mStateListener = 0;
};

}  // namespace game
