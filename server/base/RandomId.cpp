#include "server/base/RandomId.h"

#include <mutex>
#include <random>

namespace server {
namespace {

// std::random_device reads getrandom(2) on Linux; one shared device behind a lock keeps the file
// descriptor count at one whatever the thread count.
std::uint32_t NextRandom() {
    static std::mutex sMutex;
    static std::random_device sDevice;
    std::lock_guard lock(sMutex);
    return sDevice();
}

}  // namespace

std::string RandomId::Alphanumeric(std::size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::uint32_t kCount = sizeof kAlphabet - 1;
    // Rejection sampling keeps every character equally likely.
    constexpr std::uint32_t kLimit = (0xffffffffu / kCount) * kCount;
    std::string id;
    id.reserve(length);
    while (id.size() < length) {
        const std::uint32_t draw = NextRandom();
        if (draw < kLimit) id += kAlphabet[draw % kCount];
    }
    return id;
}

std::string RandomId::Hex(std::size_t bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    id.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t draw = NextRandom();
        id += kDigits[(draw >> 4) & 0xf];
        id += kDigits[draw & 0xf];
    }
    return id;
}

}  // namespace server
