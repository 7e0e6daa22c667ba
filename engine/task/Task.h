#pragma once
// The return type of a frame task: a routine that suspends and resumes on later frames.
//
//   Task Blink(SceneObject* light) {
//       for (;;) {
//           light->SetActive(!light->ActiveSelf());
//           co_await WaitSeconds(0.5f);
//       }
//   }
//   StartTask(this, Blink(lamp));
//
// Calling the routine only creates it (its frame is allocated then, once); nothing runs until it is
// handed to StartTask, which runs it at once up to its first suspension. A Task that is never
// started is destroyed with it and never runs, hence [[nodiscard]]. The awaitables are in
// Awaitables.h; an exception that leaves the routine is logged ("[Task]>>...") and ends the task.
#include <cstdint>

#include "engine/task/Coroutine.h"
#include "engine/task/FramePool.h"

namespace engine {

class TaskScheduler;

class [[nodiscard]] Task {
public:
    struct promise_type {
        Task get_return_object() noexcept { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        // Lazy: the scheduler decides when the body first runs.
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        // Stays suspended at the end so the scheduler sees done() and destroys the frame itself.
        coro::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        // Frames come from the pool, so starting tasks allocates nothing once warm.
        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

        // Set when the task is started; awaitables reach the scheduler through them.
        TaskScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
    };
    using Coroutine = coro::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : mCoroutine(other.mCoroutine) { other.mCoroutine = nullptr; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // False once handed to the scheduler (or moved from).
    bool IsValid() const { return static_cast<bool>(mCoroutine); }

private:
    friend class TaskScheduler;
    explicit Task(Coroutine coroutine) : mCoroutine(coroutine) {}
    Coroutine Release() {
        Coroutine coroutine = mCoroutine;
        mCoroutine = nullptr;
        return coroutine;
    }

    Coroutine mCoroutine;
};

}  // namespace engine
