/*
 * Each co_await passes the waiting routine's slot to the scheduler that started it, which records
 * the wait; the overloads returning bool give false when the wait is already over, and the routine
 * then carries on without suspending.
 */
#include "engine/task/Awaitables.h"

#include "engine/task/TaskScheduler.h"

namespace engine {

void NextFrameAwaiter::await_suspend(Task::Coroutine coroutine) const noexcept {
    coroutine.promise().scheduler->WaitFrame(coroutine.promise().slot);
}

void TimeAwaiter::await_suspend(Task::Coroutine coroutine) const noexcept {
    coroutine.promise().scheduler->WaitTime(coroutine.promise().slot, seconds, realtime);
}

bool WaitUntilAwaiter::await_suspend(Task::Coroutine coroutine) const {
    return coroutine.promise().scheduler->WaitPredicate(coroutine.promise().slot, predicate);
}

bool TaskHandleAwaiter::await_suspend(Task::Coroutine coroutine) const {
    return coroutine.promise().scheduler->WaitTask(coroutine.promise().slot, handle);
}

// Gives up the child, so a started child's frame belongs to the scheduler.
bool TaskAwaiter::await_suspend(Task::Coroutine coroutine) {
    return coroutine.promise().scheduler->StartAndWait(coroutine.promise().slot, std::move(task));
}

}  // namespace engine
