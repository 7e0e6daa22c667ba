#pragma once
#include "server/base/Clock.h"

namespace server {

// The operating system's wall clock.
class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override;
};

}  // namespace server
