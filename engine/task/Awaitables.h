#pragma once
// What a frame task can co_await. Every wait but the awaiting of another task ends in a later
// frame's Tasks phase, never in the frame it began; a task that was asked to stop suspends at its
// next co_await whatever it awaits, and does not resume.
//
//   co_await NextFrame();                    the next frame's Tasks phase
//   co_await WaitSeconds(0.3f);              0.3 s of scaled time (stands still at time scale 0)
//   co_await WaitSecondsRealtime(0.3f);      0.3 s of unscaled time
//   co_await WaitUntil([&] { return ok; });  checked now, then once per frame until true
//   co_await handle;                         until that task ends: at once if it has already ended
//   co_await Routine();                      starts Routine as a task of the same owner, then as above
#include <functional>
#include <utility>

#include "engine/task/Task.h"
#include "engine/task/TaskHandle.h"

namespace engine {

// The awaiter types are what the functions below return; game code only co_awaits them.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Coroutine coroutine) const noexcept;
    void await_resume() const noexcept {}
};

struct TimeAwaiter {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Coroutine coroutine) const noexcept;
    void await_resume() const noexcept {}
};

// Holds the predicate for the whole wait: the scheduler calls it in place, so a waiting task costs
// no allocation per frame.
struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    // The first check happens here; an exception from the predicate ends the task like one thrown
    // by the routine itself.
    bool await_suspend(Task::Coroutine coroutine) const;
    void await_resume() const noexcept {}
};

struct TaskHandleAwaiter {
    TaskHandle handle;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Coroutine coroutine) const;
    void await_resume() const noexcept {}
};

struct TaskAwaiter {
    Task task;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Coroutine coroutine);
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter NextFrame() { return {}; }
// Seconds of scaled (game) time; 0 or less waits one frame.
inline TimeAwaiter WaitSeconds(float seconds) { return {seconds, false}; }
// Seconds of unscaled time: runs on while the time scale is 0.
inline TimeAwaiter WaitSecondsRealtime(float seconds) { return {seconds, true}; }
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

inline TaskHandleAwaiter operator co_await(TaskHandle handle) { return {handle}; }
inline TaskAwaiter operator co_await(Task&& task) { return {std::move(task)}; }

}  // namespace engine
