/*
 * Holds the signed-in session: its tokens, its user and the file that restores both at the next
 * start. Sign-ins and renewals both pass through Adopt, which stores the new tokens; endings pass
 * through Clear, which raises mGeneration so that late replies can tell they belong to a former
 * session. Requests that need a token wait on one shared Refresh when it is due, and are retried
 * once after a 401. The tokens, generation and waiters have no lock, so code that uses them
 * belongs on the connection's thread; mUser and mStateKnown are guarded by mUserMutex.
 */
#include "services/cloud/AuthSession.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Writer.h"

namespace services::cloud {
namespace {

using engine::json::Value;

constexpr const char* kSessionFileName = "cloud_session.json";
// Kept apart from the session file because Clear removes that one: the device secret has to
// survive a sign-out for the next anonymous sign-in to send the same one.
constexpr const char* kDeviceFileName = "cloud_device.json";

// Wraps a local error as a reply, so callers of the Post methods handle it like one from the
// backend.
BackendReply FailureReply(CloudException error) {
    BackendReply reply;
    reply.httpStatus = error.httpStatus;
    reply.error = std::move(error);
    return reply;
}

// Status 0 marks an error raised here, without an HTTP answer.
CloudException Unauthenticated(const char* why) { return CloudException{ErrorCode::Unauthenticated, why, 0}; }

// A missing member and one of another type both give an empty string, which the callers treat as
// absent.
std::string StringMember(const Value& object, const char* key) {
    const Value* member = object.Find(key);
    return member != nullptr && member->IsString() ? member->AsString() : std::string();
}

// 256 bits from the system's random source as 64 hex digits.
std::string NewDeviceSecret() {
    std::random_device random;
    std::string secret;
    char digits[9];
    for (int i = 0; i < 8; ++i) {
        // The padding keeps leading zeros: a draw of 0x1f becomes 0000001f, so eight draws always
        // make 64 digits. The ninth character of the buffer holds the terminator.
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
        secret += digits;
    }
    return secret;
}

// The backend refused the refresh token itself (not a transport or server failure).
bool IsRefusal(int httpStatus) { return httpStatus == 400 || httpStatus == 401 || httpStatus == 403; }

}  // namespace

AuthSession::AuthSession(BackendConnection& connection)
    : mConnection(connection),
      mSessionFile(connection.Options().dataDirectory, kSessionFileName),
      mDeviceFile(connection.Options().dataDirectory, kDeviceFileName),
      mStateChanged(connection.MainThread()) {
    // Restoring is posted, so the constructor does not read the session file itself. Calls posted
    // later find the stored session already loaded.
    mConnection.Post([this] { Start(); });
}

std::optional<User> AuthSession::CurrentUser() const {
    std::lock_guard lock(mUserMutex);
    return mUser;
}

// The lock spans both the adding and the check of mStateKnown. ReportState takes the same lock, so
// a new listener gets its first report either from RaiseFor or from the coming Raise, and not from
// both or neither.
int AuthSession::AddStateListener(std::function<void()> listener) {
    std::lock_guard lock(mUserMutex);
    const int id = mStateChanged.Add(std::move(listener));
    if (mStateKnown) mStateChanged.RaiseFor(id);
    return id;
}

void AuthSession::RemoveStateListener(int id) { mStateChanged.Remove(id); }

void AuthSession::Close() { mStateChanged.Close(); }

void AuthSession::ReportState() {
    std::lock_guard lock(mUserMutex);
    mStateKnown = true;
    mStateChanged.Raise();
}

void AuthSession::SetUser(std::optional<User> user) {
    std::lock_guard lock(mUserMutex);
    mUser = std::move(user);
}

void AuthSession::AddSignedInHook(std::function<void()> hook) { mSignedInHooks.push_back(std::move(hook)); }

// Restores the stored session and reports the state once it is settled. No file means signed out;
// a usable access token is reported at once; a due one is renewed first, and the report waits for
// the outcome.
void AuthSession::Start() {
    const std::optional<std::string> text = mSessionFile.Read();
    if (!text) {
        ReportState();
        return;
    }
    const engine::json::ParseResult parsed = engine::json::Parse(*text);
    std::optional<User> user;
    if (parsed) {
        mAccessToken = StringMember(parsed.value, "accessToken");
        mRefreshToken = StringMember(parsed.value, "refreshToken");
        const Value* refreshAt = parsed.value.Find("refreshAtMs");
        // A missing time becomes 0, which makes the token due for renewal straight away.
        mRefreshAtMs = refreshAt != nullptr ? refreshAt->AsInt64() : 0;
        if (const Value* stored = parsed.value.Find("user")) user = User::FromJson(*stored);
    }
    // The user and the refresh token are indispensable. An absent access token is not, as a
    // renewal supplies it.
    if (!user || mRefreshToken.empty()) {
        engine::Log::Warning("[CloudAuth]>>the stored session is unreadable; starting signed out");
        Clear("unreadable");
        ReportState();
        return;
    }
    SetUser(std::move(user));
    if (mConnection.NowMs() < mRefreshAtMs && !mAccessToken.empty()) {
        ReportState();
        return;
    }
    const std::uint64_t generation = mGeneration;
    Refresh([this, generation](const CloudException& error) {
        // A sign-in or sign-out since then has reported already, as has an ended session.
        if (generation != mGeneration) return;
        // Only failures such as a lost connection get here; a refusal goes through EndSession,
        // which changes the generation. The user therefore stays signed in when starting offline.
        if (error.code != ErrorCode::Ok) {
            engine::Log::Warning("[CloudAuth]>>could not renew the stored session (" + error.ToString() +
                                 "); signed in from the stored tokens");
        }
        ReportState();
    });
}

// Takes over the tokens and user of a sign-in or renewal reply. Everything is checked before
// anything changes, so false leaves the former session as it was. A renewal keeps the generation,
// which lets the requests waiting for it go on.
bool AuthSession::Adopt(const Value& reply, bool newSession) {
    const std::string accessToken = StringMember(reply, "accessToken");
    const std::string refreshToken = StringMember(reply, "refreshToken");
    const Value* expiresIn = reply.Find("expiresIn");
    const Value* userJson = reply.Find("user");
    std::optional<User> user = userJson != nullptr ? User::FromJson(*userJson) : std::nullopt;
    if (accessToken.empty() || refreshToken.empty() || expiresIn == nullptr || !expiresIn->IsInt() || !user) {
        return false;
    }
    if (newSession) {
        // Must come before Clear, which empties both tokens. An unchanged refresh token is not
        // revoked, as that would end the session being adopted.
        if (!mRefreshToken.empty() && mRefreshToken != refreshToken) RevokeOnBackend(mRefreshToken, mAccessToken);
        Clear("a new sign-in");
    }
    // The margin is capped at a tenth of the lifetime. With expiresIn 3600 and a margin of 60
    // seconds, renewal is due after 3,540,000 ms; a margin of 600 seconds is cut to 360,000 ms,
    // giving 3,240,000. A negative expiresIn counts as 0, so the token is due at once.
    const std::int64_t lifetimeMs = std::max<std::int64_t>(0, expiresIn->AsInt64()) * 1000;
    const auto marginMs = static_cast<std::int64_t>(mConnection.Options().tokenRefreshMarginSeconds * 1000.0);
    mAccessToken = accessToken;
    mRefreshToken = refreshToken;
    mRefreshAtMs = mConnection.NowMs() + lifetimeMs - std::clamp<std::int64_t>(marginMs, 0, lifetimeMs / 10);
    SetUser(std::move(user));
    Save();
    return true;
}

// CurrentUser takes mUserMutex, so this must not be called with that lock held. A file written
// without a user is rejected by Start.
void AuthSession::Save() const {
    Value json = Value::MakeObject();
    json.Set("accessToken", mAccessToken);
    json.Set("refreshToken", mRefreshToken);
    json.Set("refreshAtMs", mRefreshAtMs);
    if (std::optional<User> user = CurrentUser()) json.Set("user", user->ToJson());
    mSessionFile.Write(engine::json::Dump(json));
}

// Drops the tokens, the file and the waiters, but not mUser: callers set or reset the user
// themselves.
void AuthSession::Clear(const char* why) {
    // Raised before the waiters run, so they and any reply still under way see that their session
    // is over. That is also why mRefreshing can be reset while a renewal is in flight.
    ++mGeneration;
    mAccessToken.clear();
    mRefreshToken.clear();
    mRefreshAtMs = 0;
    mRefreshing = false;
    mSessionFile.Remove();
    std::vector<RefreshWaiter> waiters;
    // Swapped out first, because a waiter may call Refresh and add to the list while it is being
    // walked.
    waiters.swap(mRefreshWaiters);
    const CloudException error{ErrorCode::Unauthenticated, std::string("the session ended: ") + why, 0};
    for (RefreshWaiter& waiter : waiters) waiter(error);
}

// Sends no revocation, since the backend has just refused this refresh token.
void AuthSession::EndSession(const char* why) {
    engine::Log::Warning(std::string("[CloudAuth]>>signed out: ") + why);
    Clear(why);
    SetUser(std::nullopt);
    ReportState();
}

// Renews the tokens with one request however many callers ask: if three requests find the token
// due, the first posts and all three wait for its reply. Without a refresh token, the waiter is
// called before this returns.
void AuthSession::Refresh(RefreshWaiter then) {
    if (mRefreshToken.empty()) {
        then(Unauthenticated("no user is signed in"));
        return;
    }
    mRefreshWaiters.push_back(std::move(then));
    if (mRefreshing) return;
    mRefreshing = true;
    Value body = Value::MakeObject();
    body.Set("refreshToken", mRefreshToken);
    const std::uint64_t generation = mGeneration;
    mConnection.PostJson("/v1/auth/refresh", body, {}, [this, generation](BackendReply reply) {
        if (generation != mGeneration) return;  // the session changed; its waiters were told
        mRefreshing = false;
        // A successful reply that lacks its tokens becomes an Internal error. Its status, 200 for
        // instance, is no refusal, so the session is kept.
        if (reply.ok && !Adopt(reply.json, false)) {
            reply.ok = false;
            reply.error =
                CloudException{ErrorCode::Internal, "the backend's renewal reply lacks its tokens", reply.httpStatus};
        }
        if (!reply.ok && IsRefusal(reply.httpStatus)) {
            // Clear, called from here, already fails the waiters, so they must not be run again
            // below.
            EndSession("the backend no longer accepts the stored session");
            return;
        }
        std::vector<RefreshWaiter> waiters;
        waiters.swap(mRefreshWaiters);
        // After a failure that is no refusal, such as a 503, the waiters get the error but the
        // tokens stay, and the next request tries to renew again.
        const CloudException outcome = reply.ok ? CloudException{} : reply.error;
        for (RefreshWaiter& waiter : waiters) waiter(outcome);
    });
}

void AuthSession::PostAuthorized(const std::string& path, const Value& body, BackendConnection::ReplyCallback onReply) {
    if (!HasSession()) {
        mConnection.Post(
            [onReply = std::move(onReply)] { onReply(FailureReply(Unauthenticated("no user is signed in"))); });
        return;
    }
    const std::uint64_t generation = mGeneration;
    if (mConnection.NowMs() < mRefreshAtMs && !mAccessToken.empty()) {
        SendWithToken(path, body, std::move(onReply), generation, false);
        return;
    }
    Refresh([this, path, body, onReply = std::move(onReply), generation](const CloudException& error) {
        if (error.code != ErrorCode::Ok) return onReply(FailureReply(error));
        // A request made for one user must not go out with the token of the next.
        if (generation != mGeneration) return onReply(FailureReply(Unauthenticated("the signed-in user changed")));
        // The token is fresh, so the request counts as renewed and a 401 is now final.
        SendWithToken(path, body, onReply, generation, true);
    });
}

void AuthSession::PostOptionallyAuthorized(const std::string& path, const Value& body,
                                           BackendConnection::ReplyCallback onReply) {
    // With a session there is no fallback: if its renewal fails, the request fails too instead of
    // being sent without a token.
    if (HasSession()) return PostAuthorized(path, body, std::move(onReply));
    mConnection.PostJson(path, body, {}, std::move(onReply));
}

// Sends with the current token and handles a 401 by renewing and sending once more. The second
// send passes renewed as true, so a request goes out at most twice and cannot loop.
void AuthSession::SendWithToken(const std::string& path, const Value& body, BackendConnection::ReplyCallback onReply,
                                std::uint64_t generation, bool renewed) {
    // Copied so that the reply can be compared with whatever token is current by then.
    const std::string usedToken = mAccessToken;
    mConnection.PostJson(
        path, body, {{"Authorization", "Bearer " + usedToken}},
        [this, path, body, onReply = std::move(onReply), generation, renewed, usedToken](BackendReply reply) {
            if (reply.httpStatus != 401 || renewed || generation != mGeneration) return onReply(std::move(reply));
            // Another request may have renewed the token meanwhile: then just send again with it.
            if (mAccessToken != usedToken && mConnection.NowMs() < mRefreshAtMs) {
                return SendWithToken(path, body, onReply, generation, true);
            }
            Refresh([this, path, body, onReply, generation](const CloudException& error) {
                if (error.code != ErrorCode::Ok) return onReply(FailureReply(error));
                if (generation != mGeneration) {
                    return onReply(FailureReply(Unauthenticated("the signed-in user changed")));
                }
                SendWithToken(path, body, onReply, generation, true);
            });
        });
}

void AuthSession::FinishSignIn(const CloudTaskSource<User>& source, const BackendReply& reply) {
    if (!reply.ok) {
        source.SetFailure(reply.error);
        return;
    }
    // A failed or incomplete sign-in leaves the previous user signed in, because Adopt has changed
    // nothing.
    if (!Adopt(reply.json, true)) {
        source.SetException(CloudException{ErrorCode::Internal, "the backend's sign-in reply lacks its tokens or user",
                                           reply.httpStatus});
        return;
    }
    // The order matters: listeners are queued first, then the hooks run, and only then does the
    // task complete.
    ReportState();
    for (const std::function<void()>& hook : mSignedInHooks) hook();
    source.SetResult(*CurrentUser());
}

CloudTask<User> AuthSession::SignInAnonymously(std::string deviceId) {
    CloudTaskSource<User> source(&mConnection.MainThread());
    mConnection.Post([this, source, deviceId = std::move(deviceId)] {
        Value body = Value::MakeObject();
        body.Set("deviceId", deviceId);
        // Looked up inside the posted work, which keeps the device file and the cached secret off
        // the caller's thread.
        body.Set("deviceSecret", DeviceSecretFor(deviceId));
        mConnection.PostJson("/v1/auth/anonymous", body, {},
                             [this, source](BackendReply reply) { FinishSignIn(source, reply); });
    });
    return source.Task();
}

CloudTask<User> AuthSession::SignInWithCredential(Credential credential) {
    CloudTaskSource<User> source(&mConnection.MainThread());
    // An unknown provider or an empty token fails the task here, without any request.
    if ((credential.providerId != kGoogleProviderId && credential.providerId != kAppleProviderId) ||
        credential.idToken.empty()) {
        source.SetException(CloudException{ErrorCode::InvalidArgument,
                                           "a credential needs an ID token and the provider \"google.com\" or "
                                           "\"apple.com\"",
                                           0});
        return source.Task();
    }
    mConnection.Post([this, source, credential = std::move(credential)] {
        Value body = Value::MakeObject();
        body.Set("providerId", credential.providerId);
        body.Set("idToken", credential.idToken);
        if (!credential.nonce.empty()) body.Set("nonce", credential.nonce);
        mConnection.PostJson("/v1/auth/idp", body, {},
                             [this, source](BackendReply reply) { FinishSignIn(source, reply); });
    });
    return source.Task();
}

void AuthSession::SignOut() {
    // Takes effect for readers at once, while the tokens are dropped later in the posted work.
    SetUser(std::nullopt);
    mConnection.Post([this] {
        if (!HasSession()) return;
        // Reads the tokens before Clear empties them.
        RevokeOnBackend(mRefreshToken, mAccessToken);
        Clear("signed out");
        // Repeated because a sign-in or renewal finishing before this work ran may have set a user
        // again.
        SetUser(std::nullopt);
        ReportState();
    });
}

void AuthSession::RevokeOnBackend(const std::string& refreshToken, const std::string& accessToken) {
    Value body = Value::MakeObject();
    body.Set("refreshToken", refreshToken);
    std::vector<engine::HttpHeader> headers;
    if (!accessToken.empty()) headers.push_back({"Authorization", "Bearer " + accessToken});
    mConnection.PostJson("/v1/auth/signout", body, std::move(headers), [](const BackendReply& reply) {
        // An ended session (401) is already revoked; anything else leaves it to expire on its own.
        if (!reply.ok && reply.httpStatus != 401) {
            engine::Log::Warning("[CloudAuth]>>SignOut>>the backend was not told (" + reply.error.ToString() + ")");
        }
    });
}

// Looks in memory, then in the file, and makes a new secret only if neither has one for this
// device. Repeated sign-ins thus send the same secret.
std::string AuthSession::DeviceSecretFor(const std::string& deviceId) {
    if (deviceId == mDeviceId && !mDeviceSecret.empty()) return mDeviceSecret;
    if (const std::optional<std::string> text = mDeviceFile.Read()) {
        const engine::json::ParseResult parsed = engine::json::Parse(*text);
        if (parsed && StringMember(parsed.value, "deviceId") == deviceId) {
            const std::string secret = StringMember(parsed.value, "deviceSecret");
            if (!secret.empty()) {
                mDeviceId = deviceId;
                mDeviceSecret = secret;
                return mDeviceSecret;
            }
        }
    }
    // Reached when the file is missing, unreadable, without a secret or for another device id.
    // Only one pair is kept, so the write replaces the former one.
    mDeviceId = deviceId;
    mDeviceSecret = NewDeviceSecret();
    Value json = Value::MakeObject();
    json.Set("deviceId", mDeviceId);
    json.Set("deviceSecret", mDeviceSecret);
    mDeviceFile.Write(engine::json::Dump(json));
    return mDeviceSecret;
}

}  // namespace services::cloud
