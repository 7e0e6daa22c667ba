#pragma once
// POST /v1/messaging/register: {"token"?} -> {"token"}: a new registration token, or the one given
// when the server knows it; a signed-in caller's token is bound to its account (and goes with it).
// POST /v1/messaging/poll: {"token"} -> {"messages": [{"id", "from", "sentMs", "data"?,
// "notification"?}]}, each message delivered once. Operators queue messages with
// `tarvelo-server messaging send`.
#include <cstddef>

namespace server {

class Router;
struct ServerContext;

class MessagingEndpoints {
public:
    static constexpr int kMaxMessagesPerPoll = 100;
    static constexpr std::size_t kTokenLength = 40;

    static void Register(Router& router, ServerContext& context);
};

}  // namespace server
