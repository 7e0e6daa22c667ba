/*
 * Turns sign-in requests into accounts and sessions, and tokens back into live accounts. Both
 * sign-in paths check their input, find or create the account, then go through OpenSession, which
 * stores a session, and IssueFor, which signs an access token naming it. Refresh replaces a
 * session's refresh token and comes back through IssueFor; a token that is no session's current
 * one goes to RefuseReplay. Plain refresh tokens and device secrets are hashed before they reach
 * the store. Failures travel back as a Status inside the Result, and the account store is where
 * concurrent calls meet.
 */
#include "server/api/AccountService.h"

#include "server/auth/IdentityProvider.h"
#include "server/auth/RefreshTokens.h"
#include "server/base/ControlCharacters.h"
#include "server/base/LogLine.h"
#include "server/base/RandomId.h"

namespace server {
namespace {

// The id is carried in the access token and is the key by which SignOut and AuthenticateToken find
// the session again.
constexpr std::size_t kSessionIdLength = 24;

// The length is tested first, which bounds the scan. A 36-character UUID in lower case passes,
// while the same UUID with an upper-case letter is refused instead of being folded, so one device
// cannot appear under two spellings.
bool IsDeviceId(const std::string& id) {
    if (id.size() < AccountService::kMinDeviceIdLength || id.size() > AccountService::kMaxDeviceIdLength) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
    }
    return true;
}

bool IsDeviceSecret(const std::string& secret) {
    if (secret.size() < AccountService::kMinDeviceSecretLength || secret.size() > AccountService::kMaxDeviceSecretLength) {
        return false;
    }
    for (char c : secret) {
        // Space (0x20) and DEL (0x7f) fall just outside the range. Bytes above 0x7f are refused
        // whether char is signed or not: they are either negative, so below 0x21, or greater than
        // 0x7e.
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

// The token checks say what was wrong without repeating the token.
Status Unauthenticated(const char* what, const auth::AuthError& error) {
    // Here the token itself was not judged, so the answer is Unavailable and not a refusal that
    // would send the client back to sign in.
    if (error.category == auth::AuthErrorCategory::KeysUnavailable) {
        return {StatusCode::Unavailable, std::string("the issuer's keys cannot be fetched: ") + error.reason};
    }
    // A storage failure is the server's own, so its reason is left out of the reply.
    if (error.category == auth::AuthErrorCategory::Storage) return {StatusCode::Internal, "token keys unavailable"};
    return {StatusCode::Unauthenticated,
            std::string(what) + " was refused (" + auth::CategoryName(error.category) + "): " + error.reason};
}

}  // namespace

// The inverse of the mapping in SignInWithIdToken. IssueFor puts the result into the access token.
// The return after the switch covers a value outside the enumerators.
const char* AccountService::ProviderIdOf(AccountKind kind) {
    switch (kind) {
        case AccountKind::Anonymous: return "anonymous";
        case AccountKind::Google: return auth::IdentityProvider::kGoogleId;
        case AccountKind::Apple: return auth::IdentityProvider::kAppleId;
    }
    return "anonymous";
}

// Uids never consist of hex digits alone, so no uid can equal a device id (a player id is one or
// the other).
std::string AccountService::NewUid() {
    while (true) {
        std::string uid = RandomId::Alphanumeric(kUidLength);
        for (char c : uid) {
            // One letter beyond F is enough to accept the draw. Upper-case A to F count as hex
            // too, so a draw made only of digits and A to F is thrown away even though device ids
            // hold lower case only.
            if ((c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z')) return uid;
        }
    }
}

// Finds the account of the device or creates it, then opens a session. The secret is compared only
// after the account is known to have a hash, so an unbound account is bound first and then passes
// the same check as every other existing one.
Result<SignIn> AccountService::SignInAnonymous(const std::string& deviceId, const std::string& deviceSecret) {
    if (!IsDeviceId(deviceId)) {
        return Status(StatusCode::InvalidArgument, "deviceId must be 16-64 lower-case hex digits or '-'");
    }
    if (!IsDeviceSecret(deviceSecret)) {
        return Status(StatusCode::InvalidArgument, "deviceSecret must be 16-128 printable ASCII characters");
    }
    // Two tries: a first sign-in of the same device racing on another thread may create it first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (std::optional<Account> existing = mAccounts.FindByDevice(deviceId)) {
            if (existing->deviceSecretHash.empty()) {
                // An operator unbound the device: the first sign-in to come binds its secret.
                Result<bool> bound = mAccounts.BindDeviceSecret(existing->uid, auth::RefreshTokens::Hash(deviceSecret));
                if (!bound) return bound.GetStatus();
                // False means this call did not bind the secret. The next pass reads the account
                // again and compares against whatever hash it holds by then.
                if (!bound.Value()) continue;
                LogLine("auth.device_bound").Add("uid", existing->uid).Info();
                // The copy read before the binding still has an empty hash. Without this line the
                // comparison below would be made against that stale value.
                existing->deviceSecretHash = auth::RefreshTokens::Hash(deviceSecret);
            }
            if (!auth::RefreshTokens::Matches(deviceSecret, existing->deviceSecretHash)) {
                LogLine("auth.device_secret_mismatch").Add("uid", existing->uid).Warning();
                return Status(StatusCode::PermissionDenied, "this device is bound to another secret");
            }
            return OpenSession(*existing, false);
        }
        Account account;
        account.uid = NewUid();
        account.kind = AccountKind::Anonymous;
        account.deviceId = deviceId;
        account.deviceSecretHash = auth::RefreshTokens::Hash(deviceSecret);
        account.createdMs = mClock.NowMs();
        Status created = mAccounts.Create(account);
        if (created.IsOk()) {
            LogLine("auth.account_created").Add("uid", account.uid).Add("provider", "anonymous").Info();
            return OpenSession(account, true);
        }
        // This refusal is logged and then returned by the next line, since only AlreadyExists is
        // worth another pass.
        if (created.Code() == StatusCode::PermissionDenied) LogLine("auth.released_device_refused").Warning();
        if (created.Code() != StatusCode::AlreadyExists) return created;
    }
    // Reached when neither pass settled the matter, for example when Create reported AlreadyExists
    // twice. Nothing was opened, so the client can repeat the call.
    return Status(StatusCode::Aborted, "the device was being signed in concurrently; try again");
}

// Verifies the ID token before the account store is touched, then finds or creates the account
// under the provider kind and the verified subject. The email is not part of the key, so a user
// who changes it at the provider keeps the same account.
Result<SignIn> AccountService::SignInWithIdToken(const std::string& providerId, const std::string& idToken) {
    // Has no initial value: each branch below either sets it or returns.
    AccountKind kind;
    if (providerId == auth::IdentityProvider::kGoogleId) {
        kind = AccountKind::Google;
    } else if (providerId == auth::IdentityProvider::kAppleId) {
        kind = AccountKind::Apple;
    } else {
        return Status(StatusCode::InvalidArgument, "providerId must be google.com or apple.com");
    }
    // Bounds the input before any verification work is spent on it.
    if (idToken.empty() || idToken.size() > kMaxIdTokenBytes) {
        return Status(StatusCode::InvalidArgument, "idToken must be 1-16384 bytes");
    }
    auth::Result<auth::VerifiedIdentity> identity = mVerifier.Verify(providerId, idToken);
    if (!identity) {
        LogLine("auth.id_token_refused")
            .Add("provider", providerId)
            .Add("reason", auth::CategoryName(identity.Category()))
            .Warning();
        return Unauthenticated("the ID token", identity.Error());
    }
    const auth::VerifiedIdentity& who = identity.Value();
    // The provider's name is shown to other players like a typed one, but a sign-in is not refused for it.
    const std::string providerName = WithoutControlCharacters(who.name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second pass serves a sign-in that lost the race to create: Create answered
        // AlreadyExists, so the lookup should now find the winner's account.
        if (std::optional<Account> existing = mAccounts.FindByProvider(kind, who.subject)) {
            // Apple sends the name only on the first sign-in: an empty name keeps the stored one.
            const std::string& name = providerName.empty() ? existing->displayName : providerName;
            const std::string& email = who.email.empty() ? existing->email : who.email;
            // Most repeat sign-ins change nothing and so cost no write. When the write fails the
            // sign-in fails with it, before a session exists.
            if (name != existing->displayName || email != existing->email) {
                Status updated = mAccounts.UpdateProfile(existing->uid, name, email);
                if (!updated.IsOk()) return updated;
                // The references may point at these very fields when the provider sent nothing, in
                // which case the assignment is a harmless self-assignment.
                existing->displayName = name;
                existing->email = email;
            }
            return OpenSession(*existing, false);
        }
        Account account;
        account.uid = NewUid();
        account.kind = kind;
        account.providerSubject = who.subject;
        account.displayName = providerName;
        account.email = who.email;
        account.createdMs = mClock.NowMs();
        Status created = mAccounts.Create(account);
        if (created.IsOk()) {
            LogLine("auth.account_created").Add("uid", account.uid).Add("provider", providerId).Info();
            return OpenSession(account, true);
        }
        if (created.Code() != StatusCode::AlreadyExists) return created;
    }
    return Status(StatusCode::Aborted, "the account was being created concurrently; try again");
}

// Stores the session before the access token is issued, because AuthenticateToken looks up the
// session a token names. Only the hash goes into the session; the plain refresh token is moved on
// to the caller and cannot be read back later.
Result<SignIn> AccountService::OpenSession(const Account& account, bool isNewUser) {
    auth::Result<std::string> refreshToken = auth::RefreshTokens::Generate();
    if (!refreshToken) return Status(StatusCode::Internal, "no randomness for a refresh token");
    Session session;
    session.id = RandomId::Alphanumeric(kSessionIdLength);
    session.uid = account.uid;
    session.refreshHash = auth::RefreshTokens::Hash(refreshToken.Value());
    session.createdMs = mClock.NowMs();
    // With a creation time of 1,000,000 and a lifetime of 60,000 the session expires at 1,060,000.
    // Refresh already refuses at that exact millisecond, since it tests expiresMs <= nowMs.
    session.expiresMs = session.createdMs + mRefreshLifetimeMs;
    Status created = mAccounts.CreateSession(session);
    if (!created.IsOk()) return created;
    return IssueFor(account, session.id, std::move(refreshToken).Value(), isNewUser);
}

// The last step of both a sign-in and a refresh. The caller must already have stored the hash of
// refreshToken for sessionId, because nothing is written to the account store here.
Result<SignIn> AccountService::IssueFor(const Account& account, const std::string& sessionId, std::string refreshToken,
                                        bool isNewUser) {
    auth::Result<auth::IssuedAccessToken> access = mAccessTokens.Issue(
        account.uid, ProviderIdOf(account.kind), account.kind == AccountKind::Anonymous, sessionId);
    if (!access) return Status(StatusCode::Internal, "the access token could not be signed");
    SignIn signIn;
    signIn.account = account;
    signIn.accessToken = access.Value().token;
    signIn.accessExpiresAt = access.Value().expiresAt;
    signIn.refreshToken = std::move(refreshToken);
    signIn.isNewUser = isNewUser;
    return signIn;
}

// Looks up the session by the hash of the presented token, then swaps in a new hash and a new
// expiry under the same session id. The expiry is counted from this refresh and not from the
// sign-in.
Result<SignIn> AccountService::Refresh(const std::string& refreshToken) {
    if (refreshToken.empty() || refreshToken.size() > 256) {
        return Status(StatusCode::InvalidArgument, "refreshToken is required");
    }
    const std::string hash = auth::RefreshTokens::Hash(refreshToken);
    const std::int64_t nowMs = mClock.NowMs();
    std::optional<Session> session = mAccounts.FindSessionByRefreshHash(hash);
    // Either the token was never issued or it has been rotated out; RefuseReplay tells the two
    // apart.
    if (!session) return RefuseReplay(hash);
    if (session->revoked || session->expiresMs <= nowMs) {
        return Status(StatusCode::Unauthenticated, "the refresh token is not valid");
    }
    std::optional<Account> account = mAccounts.FindByUid(session->uid);
    if (!account) return Status(StatusCode::Unauthenticated, "the account no longer exists");
    auth::Result<std::string> next = auth::RefreshTokens::Generate();
    if (!next) return Status(StatusCode::Internal, "no randomness for a refresh token");
    Result<bool> rotated = mAccounts.RotateRefresh(session->id, hash, auth::RefreshTokens::Hash(next.Value()),
                                                   nowMs + mRefreshLifetimeMs);
    if (!rotated) return rotated.GetStatus();
    // The swap did not take place, so the token generated above is dropped and never reaches the
    // client.
    if (!rotated.Value()) return Status(StatusCode::Unauthenticated, "the refresh token is not valid");
    return IssueFor(*account, session->id, std::move(next).Value(), false);
}

// A token already rotated out was copied: whoever holds its successor (the thief, or the real client)
// cannot be told apart from the other, so the whole family ends, the successor's access tokens with it.
Status AccountService::RefuseReplay(const std::string& refreshHash) {
    // Unknown, replayed and already revoked tokens all get this one answer, with the same text
    // Refresh uses for an expired one, so the reply does not tell them apart.
    const Status refused(StatusCode::Unauthenticated, "the refresh token is not valid");
    std::optional<Session> family = mAccounts.FindSessionByRetiredHash(refreshHash);
    if (!family) return refused;
    LogLine("auth.refresh_replayed")
        .Add("uid", family->uid)
        .Add("revoked", family->revoked ? "before" : "now")
        .Warning();
    if (family->revoked) return refused;
    Status revoked = mAccounts.RevokeSession(family->id);
    // A failed revocation is reported in place of the refusal, because the session may then still
    // be live.
    return revoked.IsOk() ? refused : revoked;
}

// Tokens that are empty, unknown or fail verification are skipped, so signing out twice still
// succeeds. When both tokens name one session it is revoked twice. A store error on the first
// token returns before the second is looked at.
Status AccountService::SignOut(const std::string& refreshToken, const std::string& accessToken) {
    if (!refreshToken.empty() && refreshToken.size() <= 256) {
        if (std::optional<Session> session = mAccounts.FindSessionByRefreshHash(auth::RefreshTokens::Hash(refreshToken))) {
            Status revoked = mAccounts.RevokeSession(session->id);
            if (!revoked.IsOk()) return revoked;
        }
    }
    if (!accessToken.empty()) {
        auth::Result<auth::AccessClaims> claims = mAccessTokens.Verify(accessToken);
        if (claims && !claims->sessionId.empty()) return mAccounts.RevokeSession(claims->sessionId);
    }
    return Status::Ok();
}

// Matches the scheme without regard to case and passes the rest on untouched: "BEARER abc" yields
// "abc", while a second space after the scheme would stay part of the token.
Result<Account> AccountService::Authenticate(std::string_view authorization) {
    constexpr std::string_view kScheme = "bearer ";
    // The scheme with its space is 7 characters, so a header of 7 or fewer has no token. The check
    // also keeps the loop below within the string.
    if (authorization.size() <= kScheme.size()) {
        return Status(StatusCode::Unauthenticated, "sign in first: send Authorization: Bearer <access token>");
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = authorization[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) {
            return Status(StatusCode::Unauthenticated, "the Authorization header must use the Bearer scheme");
        }
    }
    return AuthenticateToken(authorization.substr(kScheme.size()));
}

Result<Account> AccountService::AuthenticateToken(std::string_view accessToken) {
    auth::Result<auth::AccessClaims> claims = mAccessTokens.Verify(accessToken);
    if (!claims) return Unauthenticated("the access token", claims.Error());
    // A token that verifies is not enough: the store must also find its account and session live
    // at this moment, which is what makes a revocation take effect before the token expires.
    std::optional<Account> account = mAccounts.FindLiveAccount(claims->uid, claims->sessionId, mClock.NowMs());
    if (!account) return Status(StatusCode::Unauthenticated, "the session has ended: sign in again");
    return std::move(*account);
}

}  // namespace server
