#pragma once
#include <atomic>

#include "server/base/Clock.h"

namespace server {

// A clock that stands still until told otherwise; for tests. Readable and settable from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs) : mNowMs(startMs) {}

    std::int64_t NowMs() const override { return mNowMs.load(); }
    void Set(std::int64_t nowMs) { mNowMs.store(nowMs); }
    void Advance(std::int64_t stepMs) { mNowMs.fetch_add(stepMs); }

private:
    std::atomic<std::int64_t> mNowMs;
};

}  // namespace server
