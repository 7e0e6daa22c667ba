/*
 * Passes each call straight to the AuthSession it refers to and keeps no state of its own, so
 * threading, ordering and storage of the sign-in are settled there, and the session must outlive
 * this object.
 */
#include "services/cloud/Auth.h"

#include <utility>

#include "services/cloud/AuthSession.h"

namespace services::cloud {

std::optional<User> Auth::CurrentUser() const { return mSession.CurrentUser(); }

int Auth::AddStateChangedListener(std::function<void()> listener) {
    return mSession.AddStateListener(std::move(listener));
}

void Auth::RemoveStateChangedListener(int id) { mSession.RemoveStateListener(id); }

CloudTask<User> Auth::SignInAnonymouslyAsync(std::string deviceId) {
    return mSession.SignInAnonymously(std::move(deviceId));
}

CloudTask<User> Auth::SignInWithCredentialAsync(Credential credential) {
    return mSession.SignInWithCredential(std::move(credential));
}

void Auth::SignOut() { mSession.SignOut(); }

}  // namespace services::cloud
