// Jobs from other threads run on the main thread, once per frame, in order.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace {
TEST(MainThreadDispatcher, RunsJobsFromOtherThreadsInOrderOnTheMainThread) {
    engine::Engine e;
    std::vector<int> seen;
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    // The worker only queues; the jobs themselves run inside Step on the test's thread. That is
    // why `seen` and `allOnMain` need no lock.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // `i` is captured by value because the loop variable is gone by the time the job runs.
            e.Dispatcher().Enqueue([&, i] {
                seen.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    e.Step(1.0 / 60.0);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadDispatcher, JobsQueuedWhileRunningWaitForTheNextFrame) {
    engine::Engine e;
    int runs = 0;
    e.Dispatcher().Enqueue([&] {
        // If the queue were drained until empty, this inner job would run in the same frame and
        // the first check would find 2.
        ++runs;
        e.Dispatcher().Enqueue([&] { ++runs; });
    });
    e.Step(1.0 / 60.0);
    EXPECT_EQ(runs, 1);
    e.Step(1.0 / 60.0);
    EXPECT_EQ(runs, 2);
}
}  // namespace
