/*
 * Maps the sign-in routes onto AccountService and shapes its results as JSON. A typical POST
 * handler reads its string members with ReadStrings, calls one service method and leaves the reply
 * to ReplySignIn, so the sign-in and refresh routes answer in the same form. Helpers that fail
 * have already written the error, and the handler just returns. The development routes are added
 * only when the context has a development identity provider. Handlers hold references to the
 * context or to that provider, which must outlive the router's use of them.
 */
#include "server/api/AuthEndpoints.h"

#include "server/api/AccountService.h"
#include "server/api/JsonBody.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/auth/DevIdentityProvider.h"
#include "server/functions/Arguments.h"

namespace server {
namespace {

using engine::json::Value;

Value UserJson(const Account& account) {
    Value user = Value::MakeObject();
    user.Set("uid", account.uid);
    user.Set("playerId", account.PlayerId());
    user.Set("isAnonymous", account.kind == AccountKind::Anonymous);
    user.Set("providerId", AccountService::ProviderIdOf(account.kind));
    user.Set("displayName", account.displayName);
    user.Set("email", account.email);
    // An anonymous account gets an empty array, not a missing member. Otherwise there is one
    // entry, whose "uid" is the provider's subject and not the account's own uid.
    Value providers = Value::MakeArray();
    if (account.kind != AccountKind::Anonymous) {
        Value provider = Value::MakeObject();
        provider.Set("providerId", AccountService::ProviderIdOf(account.kind));
        provider.Set("uid", account.providerSubject);
        provider.Set("displayName", account.displayName);
        provider.Set("email", account.email);
        providers.Push(std::move(provider));
    }
    user.Set("providers", std::move(providers));
    return user;
}

void ReplySignIn(const Result<SignIn>& signIn, HttpResponse& response, const Clock& clock) {
    if (!signIn) {
        response.SetError(signIn.GetStatus());
        return;
    }
    const SignIn& value = signIn.Value();
    Value reply = Value::MakeObject();
    reply.Set("accessToken", value.accessToken);
    reply.Set("expiresAt", value.accessExpiresAt);
    // accessExpiresAt is in seconds and the clock in milliseconds, hence the division. With an
    // expiry of 1000900 and a clock at 1000000500, the reply says 900 seconds. The relative value
    // spares the client from relying on its own clock.
    reply.Set("expiresIn", value.accessExpiresAt - clock.NowMs() / 1000);
    reply.Set("refreshToken", value.refreshToken);
    reply.Set("isNewUser", value.isNewUser);
    reply.Set("user", UserJson(value.account));
    response.uid = value.account.uid;
    response.SetJson(200, reply);
}

// Reads string members of an object body; answers false after writing the error.
bool ReadStrings(const HttpRequest& request, HttpResponse& response,
                 std::initializer_list<std::pair<const char*, std::string*>> members, bool required = true) {
    Result<Value> body = JsonBody::ParseObject(request);
    if (!body) {
        response.SetError(body.GetStatus());
        return false;
    }
    for (const auto& [key, out] : members) {
        Result<std::string> value = Arguments::String(body.Value(), key, required);
        if (!value) {
            response.SetError(value.GetStatus());
            return false;
        }
        *out = std::move(value).Value();
    }
    return true;
}

// Answers an empty string instead of an error, because sign-out can go on with the refresh token
// alone. The 7 is the length of the scheme with its space, so "Bearer abc" gives "abc" and a bare
// "Bearer " gives nothing.
std::string BearerToken(const HttpRequest& request) {
    const std::string_view header = request.Header("authorization");
    if (header.size() > 7 && (header.substr(0, 7) == "Bearer " || header.substr(0, 7) == "bearer ")) {
        return std::string(header.substr(7));
    }
    return {};
}

}  // namespace

void AuthEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("POST", "/v1/auth/anonymous", [&context](const HttpRequest& request, HttpResponse& response) {
        std::string deviceId, deviceSecret;
        if (!ReadStrings(request, response, {{"deviceId", &deviceId}, {"deviceSecret", &deviceSecret}})) return;
        ReplySignIn(context.accounts.SignInAnonymous(deviceId, deviceSecret), response, context.clock);
    });

    router.Exact("POST", "/v1/auth/idp", [&context](const HttpRequest& request, HttpResponse& response) {
        std::string providerId, idToken;
        if (!ReadStrings(request, response, {{"providerId", &providerId}, {"idToken", &idToken}})) return;
        ReplySignIn(context.accounts.SignInWithIdToken(providerId, idToken), response, context.clock);
    });

    router.Exact("POST", "/v1/auth/refresh", [&context](const HttpRequest& request, HttpResponse& response) {
        std::string refreshToken;
        if (!ReadStrings(request, response, {{"refreshToken", &refreshToken}})) return;
        ReplySignIn(context.accounts.Refresh(refreshToken), response, context.clock);
    });

    router.Exact("POST", "/v1/auth/signout", [&context](const HttpRequest& request, HttpResponse& response) {
        std::string refreshToken;
        // The refresh token is optional here, but the body must still parse as a JSON object, even
        // when the client sends just the Authorization header.
        if (!ReadStrings(request, response, {{"refreshToken", &refreshToken}}, false)) return;
        const std::string accessToken = BearerToken(request);
        // SignOut would answer Ok with nothing to revoke, so a request that names no session is
        // refused here.
        if (refreshToken.empty() && accessToken.empty()) {
            response.SetError({StatusCode::InvalidArgument, "give the refreshToken or an access token to sign out"});
            return;
        }
        Status status = context.accounts.SignOut(refreshToken, accessToken);
        if (!status.IsOk()) {
            response.SetError(status);
            return;
        }
        response.SetJson(200, Value::MakeObject());
    });

    router.Exact("GET", "/v1/auth/user", [&context](const HttpRequest& request, HttpResponse& response) {
        Result<Account> caller = context.accounts.Authenticate(request.Header("authorization"));
        if (!caller) {
            response.SetError(caller.GetStatus());
            return;
        }
        response.uid = caller.Value().uid;
        Value reply = Value::MakeObject();
        reply.Set("user", UserJson(caller.Value()));
        response.SetJson(200, reply);
    });

    // Routes below this line exist only with the development identity provider. A route meant for
    // every server has to be registered above it.
    if (!context.devIdentityProvider) return;
    const auth::DevIdentityProvider& devIdp = *context.devIdentityProvider;

    router.Exact("GET", "/dev/idp/jwks", [&devIdp](const HttpRequest&, HttpResponse& response) {
        response.status = 200;
        // The document is already text, so it goes into the body directly instead of through
        // SetJson.
        response.body = devIdp.JwksDocument();
    });

    router.Exact("POST", "/dev/idp/token", [&devIdp](const HttpRequest& request, HttpResponse& response) {
        std::string accountName;
        if (!ReadStrings(request, response, {{"account", &accountName}})) return;
        auth::Result<std::string> token = devIdp.IssueIdToken(accountName);
        if (!token) {
            // Whatever the provider's failure was, the client sees InvalidArgument with the
            // provider's reason.
            response.SetError({StatusCode::InvalidArgument, token.Error().reason});
            return;
        }
        Value reply = Value::MakeObject();
        reply.Set("idToken", token.Value());
        reply.Set("issuer", devIdp.Issuer());
        reply.Set("audience", devIdp.Audience());
        response.SetJson(200, reply);
    });
}

}  // namespace server
