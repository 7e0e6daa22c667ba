/*
 * Collects jobs under a lock and runs them outside it, one swapped-out batch at a time.
 */
#include "engine/core/MainThreadDispatcher.h"

namespace engine {

void MainThreadDispatcher::Enqueue(std::function<void()> job) {
    if (!job) return;
    std::lock_guard lock(mMutex);
    mQueue.push_back(std::move(job));
}

void MainThreadDispatcher::RunPending() {
    {
        std::lock_guard lock(mMutex);
        if (mQueue.empty()) return;
        mRunning.swap(mQueue);
    }
    // The lock is released by now, so a job may call Enqueue without deadlocking.
    for (auto& job : mRunning) job();
    mRunning.clear();
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mMutex);
    return mQueue.size();
}

}  // namespace engine
