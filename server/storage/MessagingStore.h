#pragma once
// Push messaging: registered device tokens and the messages waiting for each until it polls.
#include <cstdint>
#include <string>
#include <vector>

#include "server/base/Result.h"

namespace server {

struct PendingMessage {
    std::int64_t id = 0;
    std::string from;
    std::string payloadJson;  // compact JSON object: "data" and/or "notification"
    std::int64_t createdMs = 0;
};

class MessagingStore {
public:
    virtual ~MessagingStore() = default;

    // Registers `token` (new or known) for `uid` (may be empty: messaging works before sign-in). A
    // non-empty `uid` is checked inside the write: Unauthenticated once that account is deleted.
    virtual Status RegisterToken(const std::string& token, const std::string& uid, std::int64_t nowMs) = 0;
    virtual Result<bool> HasToken(const std::string& token) = 0;
    // Queues one message for `token`, or for every registered token when `token` is empty.
    // Answers the number of tokens it was queued for.
    virtual Result<std::int64_t> Enqueue(const std::string& token, const std::string& from,
                                         const std::string& payloadJson, std::int64_t nowMs) = 0;
    // Removes and returns up to `limit` oldest messages waiting for `token`.
    virtual Result<std::vector<PendingMessage>> TakePending(const std::string& token, int limit) = 0;
};

}  // namespace server
