#pragma once
// Sign-in, refresh, sign-out and the account behind a request, on top of server/auth's token
// cryptography and the account store.
//
// Anonymous accounts are bound to the device id the client sends and to a device secret the client
// keeps beside it: the first sign-in with a device id binds the secret's hash; later sign-ins must
// show the same secret. Device ids are visible to other players (they key leaderboard entries), so
// the secret is what stops another client from signing in as someone else's device.
//
// A Google or Apple sign-in is a new account keyed by the provider's subject, never linked to the
// anonymous one. Every sign-in opens a session: a short-lived access token naming it and a refresh
// token (stored hashed) that rotates on each refresh. Sign-out revokes the session, which also ends
// its access tokens at once (every authenticated request checks that its session is live).
#include <cstdint>
#include <optional>
#include <string>

#include "server/auth/AccessTokens.h"
#include "server/auth/IdTokenVerifier.h"
#include "server/base/Clock.h"
#include "server/base/Result.h"
#include "server/storage/AccountStore.h"

namespace server {

struct SignIn {
    Account account;
    std::string accessToken;
    std::int64_t accessExpiresAt = 0;  // Unix seconds
    std::string refreshToken;
    bool isNewUser = false;
};

class AccountService {
public:
    static constexpr std::size_t kMinDeviceIdLength = 16;
    static constexpr std::size_t kMaxDeviceIdLength = 64;
    static constexpr std::size_t kMinDeviceSecretLength = 16;
    static constexpr std::size_t kMaxDeviceSecretLength = 128;
    static constexpr std::size_t kMaxIdTokenBytes = 16 * 1024;
    static constexpr std::size_t kUidLength = 28;

    AccountService(AccountStore& accounts, const auth::AccessTokens& accessTokens, const auth::IdTokenVerifier& verifier,
                   const Clock& clock, std::int64_t refreshLifetimeMs)
        : mAccounts(accounts),
          mAccessTokens(accessTokens),
          mVerifier(verifier),
          mClock(clock),
          mRefreshLifetimeMs(refreshLifetimeMs) {}

    // deviceId: 16-64 characters of lower-case hex digits and '-'; deviceSecret: 16-128 printable
    // ASCII characters. PermissionDenied when the device is bound to another secret.
    Result<SignIn> SignInAnonymous(const std::string& deviceId, const std::string& deviceSecret);
    // providerId "google.com" or "apple.com". Unauthenticated when the ID token does not verify.
    Result<SignIn> SignInWithIdToken(const std::string& providerId, const std::string& idToken);
    // A new access token and a new refresh token; the old refresh token stops working. An old token
    // used again ends its session: the newer refresh token and its access tokens stop working too.
    Result<SignIn> Refresh(const std::string& refreshToken);
    // Revokes the session of the refresh token and/or of the access token given (either may be empty).
    Status SignOut(const std::string& refreshToken, const std::string& accessToken);

    // The live account behind an "Authorization: Bearer <access token>" header value.
    Result<Account> Authenticate(std::string_view authorization);
    // The live account behind an access token.
    Result<Account> AuthenticateToken(std::string_view accessToken);

    static const char* ProviderIdOf(AccountKind kind);

private:
    Result<SignIn> OpenSession(const Account& account, bool isNewUser);
    Result<SignIn> IssueFor(const Account& account, const std::string& sessionId, std::string refreshToken,
                            bool isNewUser);
    std::string NewUid();
    // The answer to a refresh token that is no session's current one.
    Status RefuseReplay(const std::string& refreshHash);

    AccountStore& mAccounts;
    const auth::AccessTokens& mAccessTokens;
    const auth::IdTokenVerifier& mVerifier;
    const Clock& mClock;
    std::int64_t mRefreshLifetimeMs;
};

}  // namespace server
