#pragma once
// Whether the game can reach its backend, as the game reads it each time it asks (the way
// Application.internetReachability is read):
//   NotReachable                    no network the backend could be reached through
//   ReachableViaCarrierDataNetwork  a mobile data connection (reported by a phone's platform layer)
//   ReachableViaLocalAreaNetwork    Wi-Fi or a wired network
//
// Desktop rule (Linux and other POSIX systems): reachable via the local area network when an
// interface other than loopback is up and running with an address, or when the backend's address is
// a loopback one (the server the game runs in-process), which needs no network at all. Otherwise not
// reachable. Desktop never reports a carrier network. The interfaces are probed at most once a
// second; a phone's platform layer, or a test, sets the answer with SetOverride.
//
// Thread-safe.
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    static NetworkReachability Current();

    // The backend the game talks to, an absolute URL; empty for none. A loopback host counts as
    // reachable without a network.
    static void SetBackendUrl(std::string url);

    // Answers every later Current() with `value` until ClearOverride.
    static void SetOverride(NetworkReachability value);
    static void ClearOverride();

    // The desktop rule above, given the two facts.
    static NetworkReachability Decide(bool nonLoopbackInterfaceUp, bool backendIsLoopback);
    // "localhost", 127.0.0.0/8, ::1 and IPv4-mapped 127.x, brackets allowed around IPv6.
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace engine
