#pragma once
// The result of an asynchronous cloud call, completed on the SDK's thread:
//
//   CloudTask<DataSnapshot> read = database.GetReference(path).GetValueAsync();
//   read.ContinueWithOnMainThread([](const CloudTask<DataSnapshot>& done) {
//       if (done.IsFaulted()) Log(done.Exception().ToString());
//       else if (done.Result().Exists()) Use(done.Result().GetRawJsonValue());
//   });
//
// or polled once per frame by a frame task:
//
//   auto done = WaitUntil([read] { return read.IsCompleted(); });
//   co_await done;  // named: g++ 12 destroys a temporary co_await operand twice (engine/task)
//
// A task ends once, in one of three ways: ran to completion (Result), faulted (Exception) or
// cancelled (the SDK went away, or the request was abandoned; Exception then says why, code
// Cancelled). IsCompleted is true for all three, as the flags of the SDKs the game was written for.
//
// Threads: the flags may be read from any thread. Result and Exception may be read once the task has
// completed, from any thread (they never change after that); the game reads them on the main thread.
// ContinueWith runs its callback on the thread that completes the task (the SDK's own thread), or at
// once on the calling thread when the task has already completed; keep such callbacks short (set
// flags, log, start further calls). ContinueWithOnMainThread queues its callback on the engine's
// main-thread dispatcher once the task completes, so it runs in a later frame's Dispatch phase.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/MainThreadDispatcher.h"
#include "services/cloud/CloudException.h"

namespace services::cloud {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <class T>
class CloudTaskSource;

namespace detail {

// Shared by a task's handles and its source. `status` is written under `mutex`, after `result` or
// `exception`, and read with acquire ordering, so a reader that sees a final status sees its result.
template <class T>
struct CloudTaskState {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    explicit CloudTaskState(engine::MainThreadDispatcher* mainThreadIn) : mainThread(mainThreadIn) {}

    std::atomic<TaskStatus> status{TaskStatus::Running};
    Stored result{};
    CloudException exception;
    engine::MainThreadDispatcher* mainThread;
    std::mutex mutex;
    std::vector<std::function<void()>> continuations;
};

}  // namespace detail

template <class T>
class CloudTask {
public:
    using ResultType = typename detail::CloudTaskState<T>::Stored;
    using Continuation = std::function<void(const CloudTask<T>&)>;

    // An empty handle: never completes. Tasks come from the SDK's calls.
    CloudTask() = default;

    bool IsValid() const { return mState != nullptr; }
    TaskStatus Status() const {
        return mState ? mState->status.load(std::memory_order_acquire) : TaskStatus::Running;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The value of a task that ran to completion.
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Result() const {
        TV_ASSERT(IsCompletedSuccessfully(),
                  "read Result() only after IsCompletedSuccessfully(); check IsFaulted/IsCanceled first");
        static const U kNone{};
        return IsCompletedSuccessfully() ? mState->result : kNone;
    }

    // Why a task faulted or was cancelled; code Ok while running or after success.
    const CloudException& Exception() const {
        static const CloudException kNone;
        const TaskStatus status = Status();
        return status == TaskStatus::Faulted || status == TaskStatus::Canceled ? mState->exception : kNone;
    }

    // Runs `callback` on the completing thread (or now, here, when already complete).
    void ContinueWith(Continuation callback) const {
        TV_ASSERT(IsValid(), "ContinueWith on an empty CloudTask: use a task returned by the SDK");
        if (!IsValid()) return;
        std::shared_ptr<State> state = mState;
        AddContinuation([state, callback = std::move(callback)] { callback(CloudTask(state)); });
    }

    // Queues `callback` on the main-thread dispatcher once the task completes.
    void ContinueWithOnMainThread(Continuation callback) const {
        TV_ASSERT(IsValid(), "ContinueWithOnMainThread on an empty CloudTask: use a task returned by the SDK");
        if (!IsValid()) return;
        TV_ASSERT(mState->mainThread != nullptr, "this task has no main-thread dispatcher");
        if (mState->mainThread == nullptr) return;
        std::shared_ptr<State> state = mState;
        AddContinuation([state, callback = std::move(callback)] {
            state->mainThread->Enqueue([state, callback] { callback(CloudTask(state)); });
        });
    }

private:
    using State = detail::CloudTaskState<T>;
    friend class CloudTaskSource<T>;

    explicit CloudTask(std::shared_ptr<State> state) : mState(std::move(state)) {}

    void AddContinuation(std::function<void()> job) const {
        {
            std::lock_guard lock(mState->mutex);
            if (mState->status.load(std::memory_order_relaxed) == TaskStatus::Running) {
                mState->continuations.push_back(std::move(job));
                return;
            }
        }
        job();
    }

    std::shared_ptr<State> mState;
};

}  // namespace services::cloud
