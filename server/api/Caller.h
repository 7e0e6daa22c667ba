#pragma once
// The signed-in account a request acts for, or the 401 reply when there is none.
#include <optional>

#include "server/storage/AccountStore.h"

namespace server {

class AccountService;
struct HttpRequest;
struct HttpResponse;

class Caller {
public:
    // On failure the response already holds the UNAUTHENTICATED error.
    static std::optional<Account> Require(AccountService& accounts, const HttpRequest& request, HttpResponse& response);
};

}  // namespace server
