#pragma once
// Accounts and their sign-in sessions. A session is one refresh-token family: sign-in creates it,
// refresh rotates its token, sign-out revokes it. Tokens are stored hashed; the hash is the
// lookup key, so a database leak gives no usable token. The family's last kRetiredKept replaced
// hashes are remembered, so that a token used a second time (stolen, and used by one side before
// the other) is recognised and can end the family.
#include <cstdint>
#include <optional>
#include <string>

#include "server/base/Result.h"

namespace server {

enum class AccountKind { Anonymous = 0, Google = 1, Apple = 2 };

struct Account {
    std::string uid;  // the backend's user id: 28 characters of [A-Za-z0-9], never all hex digits
    AccountKind kind = AccountKind::Anonymous;
    std::string deviceId;          // anonymous accounts: the device they are bound to
    std::string deviceSecretHash;  // anonymous accounts: hash of the secret that proves the device
    std::string providerSubject;   // Google and Apple accounts: the provider's "sub"
    std::string displayName;
    std::string email;
    std::int64_t createdMs = 0;

    // The id this player's data tree node and leaderboard entries are keyed by: the device id of an
    // anonymous account, the uid of a Google or Apple account. Device ids are hex digits and dashes,
    // uids never are, so the two never collide.
    const std::string& PlayerId() const { return kind == AccountKind::Anonymous ? deviceId : uid; }
};

struct Session {
    std::string id;
    std::string uid;
    std::string refreshHash;
    std::int64_t createdMs = 0;
    std::int64_t expiresMs = 0;
    bool revoked = false;
};

class AccountStore {
public:
    static constexpr int kRetiredKept = 16;

    virtual ~AccountStore() = default;

    virtual std::optional<Account> FindByUid(const std::string& uid) = 0;
    virtual std::optional<Account> FindByDevice(const std::string& deviceId) = 0;
    virtual std::optional<Account> FindByProvider(AccountKind kind, const std::string& subject) = 0;
    // AlreadyExists when the uid, the device or the provider subject is taken. PermissionDenied when
    // the device id was a deleted account's and `deviceSecretHash` is not that account's: a device id
    // is public, so after a deletion only the device that proves its secret may take it again.
    virtual Status Create(const Account& account) = 0;
    // The operator's way out for a device locked out of its id: forgets the secret the id is bound to
    // (an account's, or a deleted account's), so the next anonymous sign-in of the id binds its own.
    // False when the id was bound to nothing.
    virtual Result<bool> UnbindDevice(const std::string& deviceId) = 0;
    // Binds the account's device to `deviceSecretHash` if an operator unbound it; false when it is
    // bound already (another sign-in won).
    virtual Result<bool> BindDeviceSecret(const std::string& uid, const std::string& deviceSecretHash) = 0;
    // Keeps the name the provider reports up to date.
    virtual Status UpdateProfile(const std::string& uid, const std::string& displayName, const std::string& email) = 0;

    // Unauthenticated once the session's account is deleted (checked inside the write).
    virtual Status CreateSession(const Session& session) = 0;
    virtual std::optional<Session> FindSessionByRefreshHash(const std::string& refreshHash) = 0;
    // Replaces the session's token only if it still holds `oldHash` and is live, so that two
    // refreshes racing with the same token cannot both win. False when it lost or was revoked.
    // `oldHash` joins the family's retired hashes.
    virtual Result<bool> RotateRefresh(const std::string& sessionId, const std::string& oldHash,
                                       const std::string& newHash, std::int64_t newExpiresMs) = 0;
    virtual Status RevokeSession(const std::string& sessionId) = 0;
    // The session a token of `refreshHash` was rotated out of, among its last kRetiredKept.
    virtual std::optional<Session> FindSessionByRetiredHash(const std::string& refreshHash) = 0;
    // The account behind an access token, if the token's session is live at `nowMs`.
    virtual std::optional<Account> FindLiveAccount(const std::string& uid, const std::string& sessionId,
                                                   std::int64_t nowMs) = 0;
};

}  // namespace server
