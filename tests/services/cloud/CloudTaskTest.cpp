/*
 * Exercises the pairing of a CloudTaskSource, which sets an outcome, with the CloudTask handle it
 * gives out, which reports it. The first test completes a task on a worker thread and compares the
 * threads on which the two kinds of continuation ran; the second tries to settle a source more
 * than once. No App or backend takes part: a local MainThreadDispatcher plays the main thread, and
 * its queue runs when the test calls RunPending.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/MainThreadDispatcher.h"
#include "services/cloud/CloudTaskSource.h"

namespace services::cloud {
namespace {

// A task completed on another thread: its flags and result are seen there and here, ContinueWith runs
// on the completing thread, ContinueWithOnMainThread only when the main thread runs its dispatcher.
TEST(CloudTaskTest, CompletesOnAWorkerAndContinuesOnTheMainThread) {
    engine::MainThreadDispatcher mainThread;
    CloudTaskSource<int> source(&mainThread);
    CloudTask<int> task = source.Task();

    std::thread::id continuedOn;
    std::thread::id mainContinuedOn;
    int mainResult = 0;
    task.ContinueWith([&](const CloudTask<int>& done) {
        continuedOn = std::this_thread::get_id();
        EXPECT_TRUE(done.IsCompletedSuccessfully());
    });
    task.ContinueWithOnMainThread([&](const CloudTask<int>& done) {
        mainContinuedOn = std::this_thread::get_id();
        mainResult = done.Result();
    });

    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        EXPECT_TRUE(source.SetResult(42));
    });
    // The join orders the worker's writes to plain locals, such as workerId and continuedOn,
    // before the reads below; without it those reads would race.
    worker.join();

    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(continuedOn, workerId);
    EXPECT_EQ(mainResult, 0) << "a main-thread continuation waits for the dispatcher";
    mainThread.RunPending();
    EXPECT_EQ(mainResult, 42);
    EXPECT_EQ(mainContinuedOn, std::this_thread::get_id());

    // Added after completion: ContinueWith runs at once, here.
    bool ranNow = false;
    task.ContinueWith([&](const CloudTask<int>&) { ranNow = true; });
    EXPECT_TRUE(ranNow);
}

TEST(CloudTaskTest, TheFirstOutcomeWins) {
    engine::MainThreadDispatcher mainThread;
    CloudTaskSource<void> faulted(&mainThread);
    EXPECT_TRUE(faulted.SetException({ErrorCode::PermissionDenied, "not yours", 403}));
    EXPECT_FALSE(faulted.SetCanceled("late"));
    EXPECT_FALSE(faulted.SetResult());
    EXPECT_TRUE(faulted.Task().IsFaulted());
    EXPECT_EQ(faulted.Task().Exception().ToString(), "PERMISSION_DENIED: not yours");

    CloudTaskSource<void> cancelled(&mainThread);
    // A failure whose code is Cancelled counts as a cancellation, so the task ends completed but
    // not faulted, unlike the PermissionDenied case above.
    EXPECT_TRUE(cancelled.SetFailure({ErrorCode::Cancelled, "shut down", 0}));
    EXPECT_TRUE(cancelled.Task().IsCanceled());
    EXPECT_TRUE(cancelled.Task().IsCompleted());
    EXPECT_FALSE(cancelled.Task().IsFaulted());
}

}  // namespace
}  // namespace services::cloud
