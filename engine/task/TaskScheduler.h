#pragma once
// Runs frame tasks. One per engine, installed as a service with a hook in FramePhase::Tasks; main
// thread only.
//
// Ownership: a task started with an owner component belongs to it and stops (its coroutine frame is
// destroyed, it never resumes) when the owner's object goes inactive in the hierarchy or the owner
// or its object is destroyed. Disabling the component alone does not stop it. A task started with a
// null owner runs until it ends or is stopped by handle. A stop asked for by the task itself (or by
// anything it calls) takes effect at its next co_await.
//
// Order: each Tasks phase walks the tasks that existed when it began, in the order they were
// started, and resumes each one whose wait is over, at most once per phase. A task started during
// the phase waits for the next one. When a task ends during the phase, the tasks awaiting it resume
// right after it; when it is stopped from elsewhere, its waiters resume at the next point the walk
// reaches them.
//
// Timing: a timed wait ends in the first Tasks phase of a later frame where the time elapsed since
// the wait began, Time::ElapsedTime() (scaled) or Time::UnscaledElapsedTime(), has reached the
// duration, less 10 µs for float rounding. At exactly 1/60 s per frame, 0.3 s is 18 frames.
// Code that runs before the first Step counts as the first frame, as Time::FrameCount() does.
//
// Cost: a coroutine frame is allocated once, when the routine is called; after that, waiting and
// resuming allocate nothing (the lists keep their capacity). Checking a timer is one comparison.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/task/Awaitables.h"
#include "engine/task/Task.h"
#include "engine/task/TaskHandle.h"

namespace engine {

class Component;
class Engine;

class TaskScheduler final : public WorldObserver {
public:
    // Installs the scheduler into `engine` (once; later calls return the one installed).
    static TaskScheduler& Install(Engine& engine);
    // The current engine's scheduler; asserts that it was installed.
    static TaskScheduler& Get();
    // The current engine's scheduler, or null when there is no engine or none was installed.
    static TaskScheduler* Find();

    explicit TaskScheduler(Engine& engine);
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs `task` now up to its first suspension and returns its handle. Refused, with an error
    // logged and an empty handle returned, when the owner's object is inactive or being destroyed
    // (the task could never run) or the task is empty (moved from).
    TaskHandle Start(Component* owner, Task task);
    // No-op for an empty or stale handle.
    void Stop(TaskHandle handle);
    // Every task owned by `owner`; null stops nothing (free-standing tasks stop only by handle).
    void StopAll(const Component* owner);
    bool IsRunning(TaskHandle handle) const;
    // Tasks that exist and were not asked to stop.
    std::size_t RunningCount() const;

    void OnComponentStopped(Component& component) override;

private:
    friend struct NextFrameAwaiter;
    friend struct TimeAwaiter;
    friend struct WaitUntilAwaiter;
    friend struct TaskHandleAwaiter;
    friend struct TaskAwaiter;

    enum class State : std::uint8_t { Free, Live, Dead };
    enum class Wait : std::uint8_t { NextFrame, ScaledTime, RealTime, Until, Task };

    struct Record {
        Task::Coroutine coroutine;
        std::uint64_t serial = 0;
        ObjectId owner;  // empty for a free-standing task
        State state = State::Free;
        Wait wait = Wait::NextFrame;
        bool running = false;        // its body (or its WaitUntil predicate) is executing now
        bool stopRequested = false;  // stop it once it suspends
        bool awaited = false;        // another task has awaited it
        long long waitFrame = 0;     // Time::FrameCount() when the wait began
        double waitEnd = 0.0;        // elapsed time (scaled or not) at which a timed wait ends
        const std::function<bool()>* until = nullptr;  // lives in the suspended task's awaiter
        TaskHandle awaitedTask;
        std::uint64_t lastPhase = 0;  // the Tasks phase it last ran in (or was started in)
    };

    void RunPhase();
    void Resume(std::uint32_t slot);
    // Whether the wait is over; may end the task (a predicate that threw, an owner that is gone).
    bool IsReady(std::uint32_t slot, long long frame, double scaled, double unscaled);
    void Kill(std::uint32_t slot);
    void ResumeWaitersOf(TaskHandle ended);
    void Compact();
    static bool OwnerCanRun(const Component& owner);

    // For the awaitables: each suspends the task in `slot` (or declines to, returning false, when
    // the wait is already over) and records what it waits for.
    bool StopPending(std::uint32_t slot) const { return mRecords[slot].stopRequested; }
    void WaitFrame(std::uint32_t slot);
    void WaitTime(std::uint32_t slot, float seconds, bool realtime);
    bool WaitPredicate(std::uint32_t slot, const std::function<bool()>& predicate);
    bool WaitTask(std::uint32_t slot, TaskHandle other);
    bool StartAndWait(std::uint32_t slot, Task child);

    Engine& mEngine;
    int mHookId = 0;
    std::vector<Record> mRecords;           // indexed by slot
    std::vector<std::uint32_t> mOrder;      // slots of live and dead tasks, in start order
    std::vector<std::uint32_t> mFreeSlots;  // slots reusable after the next compaction
    std::uint64_t mPhase = 0;               // Tasks phases begun
    std::size_t mOwnedCount = 0;            // live tasks with an owner
    bool mInPhase = false;
    bool mShuttingDown = false;
};

// Shorthands over the current engine's scheduler. StartTask(this, Routine()) from a component.
TaskHandle StartTask(Component* owner, Task task);
void StopTask(TaskHandle handle);
void StopAllTasks(const Component* owner);

}  // namespace engine
