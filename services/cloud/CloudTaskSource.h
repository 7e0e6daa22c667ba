#pragma once
// The completing side of a CloudTask: the SDK makes one per call, hands out Task() and later sets
// the outcome once. The first outcome wins; later ones are ignored (and answer false), so a reply and
// a shutdown racing to end the same call cannot both count. Continuations run on the thread that sets
// the outcome, after the task's flags have changed. Copies share the task.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/cloud/CloudTask.h"

namespace services::cloud {

template <class T>
class CloudTaskSource {
public:
    using ResultType = typename CloudTask<T>::ResultType;

    // `mainThread` is where ContinueWithOnMainThread queues callbacks; it must outlive the task's use.
    explicit CloudTaskSource(engine::MainThreadDispatcher* mainThread)
        : mState(std::make_shared<detail::CloudTaskState<T>>(mainThread)) {}

    CloudTask<T> Task() const { return CloudTask<T>(mState); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) const {
        return Finish(TaskStatus::RanToCompletion,
                      [&](detail::CloudTaskState<T>& state) { state.result = std::move(value); });
    }
    template <class U = T>
        requires(std::is_void_v<U>)
    bool SetResult() const {
        return Finish(TaskStatus::RanToCompletion, [](detail::CloudTaskState<T>&) {});
    }
    bool SetException(CloudException exception) const {
        return Finish(TaskStatus::Faulted,
                      [&](detail::CloudTaskState<T>& state) { state.exception = std::move(exception); });
    }
    bool SetCanceled(std::string why) const {
        return Finish(TaskStatus::Canceled, [&](detail::CloudTaskState<T>& state) {
            state.exception = CloudException{ErrorCode::Cancelled, std::move(why), 0};
        });
    }
    // A fault, or a cancel when the exception's code is Cancelled.
    bool SetFailure(CloudException exception) const {
        if (exception.code == ErrorCode::Cancelled) return SetCanceled(std::move(exception.message));
        return SetException(std::move(exception));
    }

private:
    template <class Store>
    bool Finish(TaskStatus status, Store&& store) const {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mState->mutex);
            if (mState->status.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
            store(*mState);
            mState->status.store(status, std::memory_order_release);
            continuations.swap(mState->continuations);
        }
        for (std::function<void()>& continuation : continuations) continuation();
        return true;
    }

    std::shared_ptr<detail::CloudTaskState<T>> mState;
};

}  // namespace services::cloud
