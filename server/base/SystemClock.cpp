/*
 * Returns the system clock's time since its epoch, cut to whole milliseconds.
 */
#include "server/base/SystemClock.h"

#include <chrono>

namespace server {

std::int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
