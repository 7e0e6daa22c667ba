#pragma once
// Internal to services/cloud: the signed-in session behind Auth, and the authorised requests of the
// other services.
//
// Tokens: the access token (one hour on the backend) and the refresh token are kept in
// "cloud_session.json" in the data directory (mode 0600) with the user, rewritten after each sign-in
// and renewal, removed at sign-out. An access token is renewed before use once less than the refresh
// margin is left of it (measured from the moment it arrived, so a skewed device clock does no harm),
// and when the backend answers 401 to it; a renewal answered 400/401/403 ends the session (the user
// is signed out and told so). Renewals in flight are shared: one request, many waiters.
//
// Start-up (the first job on the SDK thread): stored tokens sign the user in again silently — at once
// while the access token is fresh, else after a renewal; a renewal that cannot reach the backend keeps
// the stored user (play goes on offline). No stored tokens: "no user". That is the first state report.
//
// The anonymous sign-in proves the device with a secret made on first use and kept in
// "cloud_device.json" beside the device id (0600); signing out leaves it, so the device gets its
// account back.
//
// Threads: the public calls from any thread; the state listeners run on the main thread; everything
// else on the SDK thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/cloud/BackendConnection.h"
#include "services/cloud/CloudEvent.h"
#include "services/cloud/CloudTaskSource.h"
#include "services/cloud/Credential.h"
#include "services/cloud/PrivateFile.h"
#include "services/cloud/User.h"

namespace services::cloud {

class AuthSession {
public:
    explicit AuthSession(BackendConnection& connection);
    AuthSession(const AuthSession&) = delete;
    AuthSession& operator=(const AuthSession&) = delete;

    // Any thread.
    std::optional<User> CurrentUser() const;
    int AddStateListener(std::function<void()> listener);
    void RemoveStateListener(int id);
    CloudTask<User> SignInAnonymously(std::string deviceId);
    CloudTask<User> SignInWithCredential(Credential credential);
    void SignOut();
    // Main thread, when the App goes: no state report runs after this.
    void Close();

    // SDK thread. A POST with the session's access token; without a session it fails Unauthenticated
    // (in a later job). The reply's callback runs once, on the SDK thread.
    void PostAuthorized(const std::string& path, const engine::json::Value& body,
                        BackendConnection::ReplyCallback onReply);
    // With the access token when signed in, without one otherwise.
    void PostOptionallyAuthorized(const std::string& path, const engine::json::Value& body,
                                  BackendConnection::ReplyCallback onReply);
    bool HasSession() const { return !mRefreshToken.empty(); }
    // Runs on the SDK thread after each successful sign-in.
    void AddSignedInHook(std::function<void()> hook);

private:
    using RefreshWaiter = std::function<void(const CloudException&)>;

    void Start();
    void ReportState();
    void SetUser(std::optional<User> user);
    // Takes the tokens and user of a sign-in or renewal reply; false when the reply lacks them.
    bool Adopt(const engine::json::Value& reply, bool newSession);
    void Save() const;
    // Forgets the session (tokens, file, renewals waiting) without telling the backend.
    void Clear(const char* why);
    void EndSession(const char* why);
    void Refresh(RefreshWaiter then);
    void SendWithToken(const std::string& path, const engine::json::Value& body,
                       BackendConnection::ReplyCallback onReply, std::uint64_t generation, bool renewed);
    void FinishSignIn(const CloudTaskSource<User>& source, const BackendReply& reply);
    void RevokeOnBackend(const std::string& refreshToken, const std::string& accessToken);
    std::string DeviceSecretFor(const std::string& deviceId);

    BackendConnection& mConnection;
    PrivateFile mSessionFile;
    PrivateFile mDeviceFile;
    CloudEvent<> mStateChanged;

    mutable std::mutex mUserMutex;
    std::optional<User> mUser;
    bool mStateKnown = false;

    // SDK thread only.
    std::string mAccessToken;
    std::string mRefreshToken;
    std::int64_t mRefreshAtMs = 0;  // on the SDK's clock: renew the access token from then on
    std::uint64_t mGeneration = 0;  // grows with every sign-in and sign-out; older replies are ignored
    bool mRefreshing = false;
    std::vector<RefreshWaiter> mRefreshWaiters;
    std::vector<std::function<void()>> mSignedInHooks;
    std::string mDeviceId;
    std::string mDeviceSecret;
};

}  // namespace services::cloud
