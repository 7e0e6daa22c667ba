#pragma once
// Internal to services/cloud: a list of listeners that the SDK raises from any thread and that runs on
// the main thread. Raise queues one job on the main-thread dispatcher; the job calls the listeners
// registered at the raise, in the order they were added, skipping any removed before its turn.
// Close() is called when the SDK goes: queued jobs then do nothing, so no listener hears from an SDK
// that no longer exists. The arguments are copied into the job.
//
// Threads: Add, Remove, Raise and Close from any thread; listeners run on the main thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"

namespace services::cloud {

template <class... Args>
class CloudEvent {
public:
    using Listener = std::function<void(const Args&...)>;

    explicit CloudEvent(engine::MainThreadDispatcher& mainThread)
        : mShared(std::make_shared<Shared>()), mMainThread(&mainThread) {}

    // Returns an id for Remove (ids start at 1).
    int Add(Listener listener) {
        std::lock_guard lock(mShared->mutex);
        const int id = mShared->nextId++;
        mShared->listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void Remove(int id) {
        std::lock_guard lock(mShared->mutex);
        std::erase_if(mShared->listeners, [id](const auto& entry) { return entry.first == id; });
    }
    bool HasListeners() const {
        std::lock_guard lock(mShared->mutex);
        return !mShared->listeners.empty();
    }

    // Every listener, on the main thread.
    void Raise(Args... args) { Queue(0, std::move(args)...); }
    // Only listener `id` (a new listener told the current state), on the main thread.
    void RaiseFor(int id, Args... args) { Queue(id, std::move(args)...); }

    void Close() {
        std::lock_guard lock(mShared->mutex);
        mShared->closed = true;
        mShared->listeners.clear();
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        std::vector<std::pair<int, Listener>> listeners;
        int nextId = 1;
        bool closed = false;
    };

    // `only` 0: every listener registered now. Listeners added after the raise do not hear it.
    void Queue(int only, Args... args) {
        std::vector<int> ids;
        {
            std::lock_guard lock(mShared->mutex);
            if (mShared->closed) return;
            for (const auto& entry : mShared->listeners) {
                if (only == 0 || entry.first == only) ids.push_back(entry.first);
            }
        }
        if (ids.empty()) return;
        std::shared_ptr<Shared> shared = mShared;
        mMainThread->Enqueue([shared, ids = std::move(ids), arguments = std::make_tuple(std::move(args)...)] {
            for (const int id : ids) {
                Listener listener;
                {
                    std::lock_guard lock(shared->mutex);
                    if (shared->closed) return;
                    auto found = std::find_if(shared->listeners.begin(), shared->listeners.end(),
                                              [id](const auto& entry) { return entry.first == id; });
                    if (found == shared->listeners.end()) continue;
                    listener = found->second;
                }
                std::apply(listener, arguments);
            }
        });
    }

    std::shared_ptr<Shared> mShared;
    engine::MainThreadDispatcher* mMainThread;
};

}  // namespace services::cloud
