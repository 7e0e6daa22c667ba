/*
 * Resolves the request's Authorization header to its live account, so that a handler can return at
 * once on nullopt and otherwise finds response.uid already filled in.
 */
#include "server/api/Caller.h"

#include "server/api/AccountService.h"
#include "server/api/HttpRequest.h"
#include "server/api/HttpResponse.h"

namespace server {

std::optional<Account> Caller::Require(AccountService& accounts, const HttpRequest& request, HttpResponse& response) {
    Result<Account> caller = accounts.Authenticate(request.Header("authorization"));
    if (!caller) {
        response.SetError(caller.GetStatus());
        return std::nullopt;
    }
    response.uid = caller.Value().uid;
    return std::move(caller).Value();
}

}  // namespace server
