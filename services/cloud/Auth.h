#pragma once
// Sign-in: the current user, the state-changed event, anonymous and credential sign-in, sign-out.
//
//   int id = app.GetAuth().AddStateChangedListener([] { /* main thread: read CurrentUser() */ });
//   CloudTask<User> signIn = app.GetAuth().SignInAnonymouslyAsync(deviceId);
//
// The state-changed listeners run on the main thread: once for each new listener as soon as the state
// is known (the first report after start-up comes from the stored session, or says "no user"), then
// at every sign-in, sign-out and end of the session. A sign-in's task completes after its report is
// queued, so a main-thread continuation of the task sees the listeners already told.
//
// A Google or Apple sign-in is a new account keyed by the provider's subject; it replaces the current
// user (an anonymous one included) and is never linked to it. SignOut forgets the session at once
// (CurrentUser reads none from then on) and revokes it on the backend in the background.
//
// Threads: every call from any thread.
#include <functional>
#include <optional>
#include <string>

#include "services/cloud/CloudTask.h"
#include "services/cloud/Credential.h"
#include "services/cloud/User.h"

namespace services::cloud {

class AuthSession;

class Auth {
public:
    explicit Auth(AuthSession& session) : mSession(session) {}
    Auth(const Auth&) = delete;
    Auth& operator=(const Auth&) = delete;

    // Nothing when no one is signed in, or before the state is known.
    std::optional<User> CurrentUser() const;

    // Returns an id for RemoveStateChangedListener.
    int AddStateChangedListener(std::function<void()> listener);
    void RemoveStateChangedListener(int id);

    // Signs the device in to its anonymous account (made on its first sign-in). `deviceId` is the
    // device's unique identifier (16-64 lower-case hex digits or '-'); it becomes the player id.
    CloudTask<User> SignInAnonymouslyAsync(std::string deviceId);
    // Signs in with a provider's ID token: GoogleCredential(idToken) or AppleCredential(idToken, nonce).
    CloudTask<User> SignInWithCredentialAsync(Credential credential);
    void SignOut();

private:
    AuthSession& mSession;
};

}  // namespace services::cloud
