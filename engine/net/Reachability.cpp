/*
 * Works out whether the backend can be reached from one process-wide state behind a mutex.
 * Current() takes the first rule that applies: the override, then a loopback backend, then the
 * interface probe, whose result is kept for kProbeInterval. The setters only change that state, so
 * the next Current() sees them.
 */
#include "engine/net/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <mutex>
#include <optional>

#include "engine/net/Url.h"

namespace engine {

namespace {
// Probing the interfaces costs a netlink round trip; the game may ask every frame.
constexpr std::chrono::seconds kProbeInterval{1};

struct ReachabilityState {
    std::mutex mutex;
    std::optional<NetworkReachability> override;
    bool backendIsLoopback = false;
    bool interfaceUp = false;
    bool probed = false;
    std::chrono::steady_clock::time_point probedAt;
};

ReachabilityState& State() {
    static ReachabilityState sState;
    return sState;
}

bool NonLoopbackInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed listing counts as no interface up, and there is no list to free.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) continue;
        const int family = entry->ifa_addr->sa_family;
        // An interface can be listed with a link-level address alone; only an IP address counts.
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
}
}  // namespace

NetworkReachability Reachability::Current() {
    ReachabilityState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.override) return *state.override;
    if (state.backendIsLoopback) return Decide(false, true);
    const auto now = std::chrono::steady_clock::now();
    // `probed` forces the first probe, since the default time point says nothing about age. After
    // a probe at 10.0 s, calls before 11.0 s reuse its result.
    if (!state.probed || now - state.probedAt >= kProbeInterval) {
        state.interfaceUp = NonLoopbackInterfaceUp();
        state.probed = true;
        state.probedAt = now;
    }
    return Decide(state.interfaceUp, false);
}

void Reachability::SetBackendUrl(std::string url) {
    const std::optional<Url> parsed = Url::Parse(url);
    ReachabilityState& state = State();
    std::lock_guard lock(state.mutex);
    // An empty or unparsable URL clears the flag, so the interfaces decide again.
    state.backendIsLoopback = parsed && IsLoopbackHost(parsed->host);
}

void Reachability::SetOverride(NetworkReachability value) {
    ReachabilityState& state = State();
    std::lock_guard lock(state.mutex);
    state.override = value;
}

void Reachability::ClearOverride() {
    ReachabilityState& state = State();
    std::lock_guard lock(state.mutex);
    state.override.reset();
}

NetworkReachability Reachability::Decide(bool nonLoopbackInterfaceUp, bool backendIsLoopback) {
    return nonLoopbackInterfaceUp || backendIsLoopback ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : NetworkReachability::NotReachable;
}

bool Reachability::IsLoopbackHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string text(host);
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (text == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // A mapped address keeps its IPv4 part in the last four bytes, so byte 12 is the 127 of
        // ::ffff:127.0.0.1.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

}  // namespace engine
