/*
 * Gives devices registration tokens and hands them their queued messages. Register keeps a token
 * the store knows or creates a new one, then records it with the account, if any, and the time.
 * Poll requires a known token, takes a batch of pending messages from the store and merges each
 * stored payload into its reply item. A client therefore has to register before it polls.
 */
#include "server/api/MessagingEndpoints.h"

#include "engine/json/Parse.h"
#include "server/api/AccountService.h"
#include "server/api/JsonBody.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/base/Clock.h"
#include "server/base/RandomId.h"
#include "server/functions/Arguments.h"
#include "server/storage/Storage.h"

namespace server {

using engine::json::Value;

void MessagingEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("POST", "/v1/messaging/register", [&context](const HttpRequest& request, HttpResponse& response) {
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Result<std::string> given = Arguments::String(body.Value(), "token", false);
        if (!given) return response.SetError(given.GetStatus());
        std::string uid;
        // Signing in is optional, but a credential that is sent has to be valid: a bad one fails
        // the request instead of registering the token without an account.
        if (!request.Header("authorization").empty()) {
            Result<Account> caller = context.accounts.Authenticate(request.Header("authorization"));
            if (!caller) return response.SetError(caller.GetStatus());
            uid = caller.Value().uid;
            response.uid = uid;
        }
        MessagingStore& messaging = context.storage.Messaging();
        std::string token = given.Value();
        if (!token.empty()) {
            Result<bool> known = messaging.HasToken(token);
            if (!known) return response.SetError(known.GetStatus());
            // An unknown token is replaced, not adopted, so clients cannot choose their own; they
            // must store the token in the reply.
            if (!known.Value()) token.clear();
        }
        if (token.empty()) token = RandomId::Alphanumeric(MessagingEndpoints::kTokenLength);
        // Runs for known tokens as well, passing this request's uid, which is empty when no
        // authorization header was sent.
        Status status = messaging.RegisterToken(token, uid, context.clock.NowMs());
        if (!status.IsOk()) return response.SetError(status);
        Value reply = Value::MakeObject();
        reply.Set("token", token);
        response.SetJson(200, reply);
    });

    router.Exact("POST", "/v1/messaging/poll", [&context](const HttpRequest& request, HttpResponse& response) {
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Result<std::string> token = Arguments::String(body.Value(), "token", true);
        if (!token) return response.SetError(token.GetStatus());
        MessagingStore& messaging = context.storage.Messaging();
        Result<bool> known = messaging.HasToken(token.Value());
        if (!known) return response.SetError(known.GetStatus());
        // Tells a client to register again, which an empty message list would not.
        if (!known.Value()) return response.SetError({StatusCode::NotFound, "unknown registration token"});
        // Takes at most 100 messages; a client with a longer queue gets the rest by polling again.
        Result<std::vector<PendingMessage>> pending = messaging.TakePending(token.Value(), kMaxMessagesPerPoll);
        if (!pending) return response.SetError(pending.GetStatus());
        Value messages = Value::MakeArray();
        for (const PendingMessage& message : pending.Value()) {
            Value item = Value::MakeObject();
            item.Set("id", std::to_string(message.id));
            item.Set("from", message.from);
            item.Set("sentMs", message.createdMs);
            // A payload that is not a JSON object adds nothing, and the message still goes out
            // with id, from and sentMs.
            engine::json::ParseResult payload = engine::json::Parse(message.payloadJson);
            if (payload && payload.value.IsObject()) {
                // Payload members land beside the id: a stored {"data": {...}} becomes the item's
                // own "data".
                for (const engine::json::Member& member : payload.value.Members()) item.Set(member.key, member.value);
            }
            messages.Push(std::move(item));
        }
        Value reply = Value::MakeObject();
        reply.Set("messages", std::move(messages));
        response.SetJson(200, reply);
    });
}

}  // namespace server
