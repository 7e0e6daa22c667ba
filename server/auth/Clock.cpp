/*
 * Supplies the real clock as a stateless callable that cuts the system time to whole seconds.
 */
#include "server/auth/Clock.h"

#include <chrono>

namespace server::auth {

Clock SystemClock() {
    return [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    };
}

}  // namespace server::auth
