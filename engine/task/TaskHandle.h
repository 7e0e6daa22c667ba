#pragma once
// Names one started frame task. Generation-checked: once the task ends (finished, failed or
// stopped) the handle reads as not running, and it never resolves to a task started later in the
// same slot, nor to a task of another engine. Copy it freely; stopping through a stale handle is a
// no-op.
#include <cstdint>

namespace engine {

class TaskHandle {
public:
    TaskHandle() = default;

    // True while the task exists and no stop has been asked for. Reads the current engine's
    // scheduler; false when there is none.
    bool IsRunning() const;
    // Never named a task (a refused start, or default-constructed).
    bool IsEmpty() const { return mSerial == 0; }

    bool operator==(const TaskHandle& other) const = default;

private:
    friend class TaskScheduler;
    TaskHandle(std::uint32_t slot, std::uint64_t serial) : mSlot(slot), mSerial(serial) {}

    std::uint32_t mSlot = 0;
    // Unique per started task across the whole process; 0 is the empty handle.
    std::uint64_t mSerial = 0;
};

}  // namespace engine
