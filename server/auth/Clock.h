#pragma once
// Time as the token checks see it: whole seconds since the Unix epoch (UTC). Injected everywhere so
// that tests can move it; the server passes SystemClock().
#include <cstdint>
#include <functional>

namespace server::auth {

using Clock = std::function<std::int64_t()>;

Clock SystemClock();

}  // namespace server::auth
