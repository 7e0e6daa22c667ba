#pragma once
// One push message as the backend delivers it (docs/protocol.md, messaging poll).
#include <cstdint>
#include <string>

#include "engine/json/Value.h"

namespace services::cloud {

struct Message {
    std::string messageId;
    std::string from;        // the sender ("ops", ...)
    std::int64_t sentMs = 0; // Unix milliseconds
    engine::json::Value data;  // the message's data object; empty object when it has none
    std::string notificationTitle;
    std::string notificationBody;
};

}  // namespace services::cloud
