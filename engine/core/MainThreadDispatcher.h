#pragma once
// A queue of jobs that any thread may add to; the frame loop runs it once per frame on the main
// thread, in the order the jobs were added. Jobs added while it runs wait for the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    void Enqueue(std::function<void()> job);
    void RunPending();
    std::size_t PendingCount() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mQueue;
    std::vector<std::function<void()>> mRunning;  // kept to reuse its storage frame after frame
};

}  // namespace engine
