#pragma once
// The server's UTC wall clock, behind an interface so that tests can fix the time (leaderboard
// periods start on Mondays and on the first of a month, UTC; tokens expire). Times are Unix
// milliseconds: the unit of the leaderboard session keys.
#include <cstdint>

namespace server {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC. Safe to call from any thread.
    virtual std::int64_t NowMs() const = 0;
};

}  // namespace server
