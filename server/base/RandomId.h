#pragma once
// Unguessable identifiers from the operating system's random source: account uids and messaging
// tokens. Not for key material (server/auth owns that).
#include <cstddef>
#include <string>

namespace server {

class RandomId {
public:
    // `length` characters of [A-Za-z0-9] (5.95 bits each; a 28-character uid holds 166 bits).
    static std::string Alphanumeric(std::size_t length);
    // `bytes` random bytes as lowercase hex.
    static std::string Hex(std::size_t bytes);
};

}  // namespace server
