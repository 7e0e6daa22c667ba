/*
 * Checks a scheduler of coroutine tasks that wait for frames, times, conditions or each other, and
 * that stop with their owner, on request or on an exception. The fixture installs the scheduler,
 * runs one frame and then advances the engine in steps of 1/60 s, so results can be stated as
 * exact frame numbers. Tasks report through pointers to the test's locals, and a shared token
 * passed to a task shows by its use count whether the coroutine frame still exists. The global
 * allocation operators are replaced here so that the last two tests can assert that warm
 * scheduling allocates nothing.
 */
#include "engine/task/TaskScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

// Every allocation of the test binary goes through here, so a test can count the ones made while
// frames run. Counting is off except inside CountAllocations.
namespace {
// Atomic because any thread may allocate. Relaxed order is enough, as no other data depends on
// these two. Both are constant-initialised, so allocations made by static initialisers before main
// can already read them.
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocationCount{0};

// malloc(0) may return null, which operator new would take for lack of memory, so at least one
// byte is asked for.
void* Allocate(std::size_t size) {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // C11 asks for a size that is a multiple of the alignment, so it is rounded up: 40 bytes at
    // alignment 32 become (40 + 31) / 32 * 32 = 64.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
// Out of line so that the optimiser, which pairs operator new with operator delete, never sees the
// free() behind them and warns of a mismatch.
[[gnu::noinline]] void Deallocate(void* p) noexcept { std::free(p); }
}  // namespace

// All the replaceable forms of new and delete are defined together, so no block from malloc
// reaches a library version of delete, or the other way round. The throwing forms must not return
// null, so they turn it into bad_alloc.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms hand a null from the allocator straight to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
// free takes blocks from both malloc and aligned_alloc, so the delete forms can ignore size and
// alignment.
void operator delete(void* p) noexcept { Deallocate(p); }
void operator delete[](void* p) noexcept { Deallocate(p); }
void operator delete(void* p, std::size_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { Deallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Deallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Deallocate(p); }
void operator delete(void* p, std::align_val_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Deallocate(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Deallocate(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Deallocate(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Deallocate(p); }

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Tasks take a shared token as a parameter: the coroutine frame holds a copy, so the token's
// use_count shows whether the frame still exists.
using Token = std::shared_ptr<int>;

class TaskTest : public ::testing::Test {
protected:
    // One frame has run, as in the game: code before the first frame counts as part of it.
    TaskTest() {
        // Done before the first Step, so the scheduler is in place for the frame that brings
        // `steps` to 1.
        TaskScheduler::Install(engine);
        Step();
    }

    // Runs `count` frames; `steps` is the number of the last frame run (1-based).
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Counted before the engine runs, so a task resumed inside the frame reads that
            // frame's own number.
            ++steps;
            engine.Step(kFrame);
        }
    }

    Engine engine;
    LogCapture log;
    // The fixture's own reference keeps the use count at 1 or more. Copies held by coroutine
    // frames come on top of it.
    Token token = std::make_shared<int>(0);
    int steps = 0;
};

// Has no behaviour. It exists to own tasks.
struct Owner final : Component {};

// Holds only while the test keeps a single reference itself: that one makes 1, and a living
// frame's copy makes at least 2.
bool FrameAlive(const Token& token) { return token.use_count() > 1; }

// Counts its resumptions, one per frame, until stopped.
Task CountFrames(Token, int* resumes) {
    // The token parameter has no name, but it is still copied into the frame. Resumptions are
    // counted after the await, so starting the task adds nothing.
    for (;;) {
        co_await NextFrame();
        ++*resumes;
    }
}

// ---- timing ----------------------------------------------------------------------------------

// The case the game leans on: a pop-up holds the time scale at 0; game-time waits stand still
// while real-time waits (the pop-up's own animations) go on.
TEST_F(TaskTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealtimeWaitRuns) {
    int scaledDoneAt = 0;
    int realtimeDoneAt = 0;
    // A coroutine lambda's captures stay in the lambda object and are not copied into the frame.
    // The coroutine lambdas here capture nothing and take what they need as parameters.
    auto waitThenRecord = [](TimeAwaiter wait, const int* now, int* doneAt) -> Task {
        co_await wait;
        *doneAt = *now;
    };
    Time::SetTimeScale(0.0f);
    StartTask(nullptr, waitThenRecord(WaitSeconds(0.5f), &steps, &scaledDoneAt));
    StartTask(nullptr, waitThenRecord(WaitSecondsRealtime(0.5f), &steps, &realtimeDoneAt));

    // The waits start in frame 1 and 0.5 s is 30 frames, so after 29 more frames `steps` is 30 and
    // nothing has ended. The next frame, 31, ends the real-time wait.
    Step(29);
    EXPECT_EQ(realtimeDoneAt, 0);
    Step();
    EXPECT_EQ(realtimeDoneAt, 31);
    Step(200);
    EXPECT_EQ(scaledDoneAt, 0);

    Time::SetTimeScale(1.0f);
    // The 200 frames at scale 0 must have added nothing to the scaled wait: it still needs its
    // full 30 frames.
    Step(29);
    EXPECT_EQ(scaledDoneAt, 0);
    Step();
    EXPECT_EQ(scaledDoneAt, steps);
}

// One row of the table below. `seconds` has no effect when kind is 0.
struct FrameCase {
    const char* name;
    int kind;  // 0 NextFrame, 1 WaitSeconds, 2 WaitSecondsRealtime
    float seconds;
    float timeScale;
    int frames;  // frames after the one it started in
};

// The case is taken by value, so the frame has its own copy across the suspension.
Task WaitOnce(FrameCase c, bool* ranSynchronously, const int* now, int* doneAt) {
    *ranSynchronously = true;
    if (c.kind == 0) {
        co_await NextFrame();
    } else if (c.kind == 1) {
        co_await WaitSeconds(c.seconds);
    } else {
        co_await WaitSecondsRealtime(c.seconds);
    }
    *doneAt = *now;
}

// At 60 frames a second, 0.3 s takes 18 frames. At half speed the scaled wait needs 36, while the
// real-time one stays at 18. Zero and negative durations still wait one frame.
TEST_F(TaskTest, WaitsEndAfterExactFrameCounts) {
    const FrameCase cases[] = {
        {"next frame", 0, 0.0f, 1.0f, 1},
        {"0.3 s", 1, 0.3f, 1.0f, 18},
        {"one frame's worth", 1, 1.0f / 60.0f, 1.0f, 1},
        {"zero seconds", 1, 0.0f, 1.0f, 1},
        {"negative seconds", 1, -1.0f, 1.0f, 1},
        {"2 s", 1, 2.0f, 1.0f, 120},
        // The float duration rounds up past the sum of 241 float frame deltas: needs the epsilon.
        {"241 frames' worth", 1, 241.0f / 60.0f, 1.0f, 241},
        {"0.3 s at half speed", 1, 0.3f, 0.5f, 36},
        {"0.3 s realtime", 2, 0.3f, 1.0f, 18},
        {"0.3 s realtime at half speed", 2, 0.3f, 0.5f, 18},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        // Runs one frame under the new time scale before the wait begins.
        Step();
        bool ranSynchronously = false;
        int doneAt = 0;
        const int startedAfter = steps;
        StartTask(nullptr, WaitOnce(c, &ranSynchronously, &steps, &doneAt));
        EXPECT_TRUE(ranSynchronously);
        // For the one-frame cases this is Step(0), so the next check shows that the wait did not
        // end inside StartTask. No real frame number is 0 here, so 0 can stand for "not done".
        Step(c.frames - 1);
        EXPECT_EQ(doneAt, 0);
        Step();
        EXPECT_EQ(doneAt, startedAfter + c.frames);
    }
}

// Records the frame phases around a task started in Update.
struct UpdateStarter final : Component {
    std::vector<std::string>* events = nullptr;
    bool started = false;

    // Static, so the frame holds the events pointer and no pointer to the component.
    static Task Routine(std::vector<std::string>* events) {
        co_await NextFrame();
        events->push_back("task " + std::to_string(Time::FrameCount()));
    }
    void Update() override {
        events->push_back("update " + std::to_string(Time::FrameCount()));
        // Without this guard every Update would start another task.
        if (!started) {
            started = true;
            StartTask(this, Routine(events));
        }
    }
    void LateUpdate() override { events->push_back("late " + std::to_string(Time::FrameCount())); }
};

TEST_F(TaskTest, NextFrameFromUpdateResumesInNextFramesTasksPhase) {
    std::vector<std::string> events;
    // The pointer is set before the first Update, which comes with the next Step.
    CreateObject("starter")->AddComponent<UpdateStarter>()->events = &events;
    Step(3);
    // The task starts in the Update of frame 1 and is not resumed in that frame. In frame 2 it
    // runs after Update and before LateUpdate. Numbering starts at 1 because the fixture has
    // already run frame 0.
    const std::vector<std::string> expected = {"update 1", "late 1", "update 2", "task 2", "late 2", "update 3", "late 3"};
    EXPECT_EQ(events, expected);
}

// The name is taken by value, because a reference to the caller's temporary would dangle after the
// first suspension.
Task Recorder(std::string name, std::vector<std::string>* order) {
    for (;;) {
        co_await NextFrame();
        order->push_back(name);
    }
}

Task RecorderThatStartsAnother(std::vector<std::string>* order) {
    co_await NextFrame();
    order->push_back("A");
    // Runs while the scheduler is going through its tasks, so the list of tasks grows during the
    // pass.
    StartTask(nullptr, Recorder("D", order));
    for (;;) {
        co_await NextFrame();
        order->push_back("A");
    }
}

TEST_F(TaskTest, TasksResumeInStartOrderAndOnesStartedDuringThePhaseWaitAFrame) {
    std::vector<std::string> order;
    StartTask(nullptr, RecorderThatStartsAnother(&order));
    StartTask(nullptr, Recorder("B", &order));
    StartTask(nullptr, Recorder("C", &order));
    Step();
    // D is already started here but has not recorded anything. In the next frame it comes last, as
    // it was started last.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
}

// ---- WaitUntil and awaiting tasks ------------------------------------------------------------

TEST_F(TaskTest, WaitUntilChecksOncePerFrameUntilTrue) {
    bool open = false;
    int checks = 0;
    int doneAt = 0;
    auto routine = [](bool* gate, int* calls, const int* now, int* done) -> Task {
        co_await WaitUntil([gate, calls] {
            ++*calls;
            return *gate;
        });
        *done = *now;
    };
    StartTask(nullptr, routine(&open, &checks, &steps, &doneAt));
    // The first check is made at the await itself, inside StartTask. Five frames then bring the
    // count to 6, and the frame that finds the gate open makes it 7.
    EXPECT_EQ(checks, 1);
    Step(5);
    EXPECT_EQ(checks, 6);
    EXPECT_EQ(doneAt, 0);
    open = true;
    Step();
    EXPECT_EQ(doneAt, 7);
    Step(3);
    // After the predicate has returned true, it is not called again.
    EXPECT_EQ(checks, 7);

    // Already true: goes straight on, inside StartTask.
    doneAt = 0;
    StartTask(nullptr, routine(&open, &checks, &steps, &doneAt));
    EXPECT_EQ(doneAt, steps);
}

// g++ 12 destroys the temporaries of a co_await expression twice, so a predicate that owns memory
// (captures a string or shared_ptr by value) is named before it is awaited; it is then freed once
// (ASan reports a double free otherwise).
TEST_F(TaskTest, NamedWaitUntilPredicateOwningMemoryIsFreedOnce) {
    auto owned = std::make_shared<int>(0);
    auto routine = [](std::shared_ptr<int> counter, std::string label) -> Task {
        auto counted = WaitUntil([counter, label] { return *counter > 0 && !label.empty(); });
        co_await counted;
        auto atOnce = WaitUntil([counter, label] { return !label.empty(); });
        co_await atOnce;
        ++*counter;
    };
    // 64 characters do not fit a string's internal buffer, so the captured label owns heap memory
    // and a second destruction would show.
    StartTask(nullptr, routine(owned, std::string(64, 'x')));
    Step(2);
    *owned = 1;
    Step(2);
    // The first wait ends once the counter is 1. The second is true at once, so the increment to 2
    // follows in the same frame.
    EXPECT_EQ(*owned, 2);
    // Only the test's own reference is left, so the frame and both predicates have released
    // theirs.
    EXPECT_EQ(owned.use_count(), 1);
}

Task WaitFrames(Token, int frames, std::vector<std::string>* events, const int* now) {
    // With frames = 0 the loop does not suspend, and the task ends inside the call that started
    // it.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    events->push_back("child done " + std::to_string(*now));
}

Task AwaitChild(int frames, std::vector<std::string>* events, const int* now) {
    // Awaiting a Task starts it as a child, whereas AwaitHandle below waits for one that was
    // started separately.
    co_await WaitFrames(nullptr, frames, events, now);
    events->push_back("parent " + std::to_string(*now));
}

Task AwaitHandle(TaskHandle other, std::vector<std::string>* events, const int* now) {
    co_await other;
    events->push_back("waiter " + std::to_string(*now));
}

TEST_F(TaskTest, AwaitingATaskResumesTheFrameItEnds) {
    std::vector<std::string> events;
    // The child is started after its parent, so the parent resumes right after the child ends.
    StartTask(nullptr, AwaitChild(3, &events, &steps));
    // Started in frame 1, the child waits three frames and ends in frame 4. Its parent goes on in
    // that same frame.
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"child done 4", "parent 4"}));

    // Awaiting by handle, and a child that never suspends lets its parent go straight on.
    events.clear();
    const TaskHandle child = StartTask(nullptr, WaitFrames(nullptr, 2, &events, &steps));
    StartTask(nullptr, AwaitHandle(child, &events, &steps));
    StartTask(nullptr, AwaitChild(0, &events, &steps));
    // Both entries come from AwaitChild(0), which ran to its end inside StartTask. The handle's
    // task and its waiter are still suspended and end in frame 6.
    EXPECT_EQ(events, (std::vector<std::string>{"child done 4", "parent 4"}));
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"child done 4", "parent 4", "child done 6", "waiter 6"}));

    // An ended task is awaited at once.
    events.clear();
    StartTask(nullptr, AwaitHandle(child, &events, &steps));
    EXPECT_EQ(events, (std::vector<std::string>{"waiter 6"}));
}

TEST_F(TaskTest, StoppingAnAwaitedTaskReleasesItsWaiter) {
    std::vector<std::string> events;
    const TaskHandle child = StartTask(nullptr, WaitFrames(token, 100, &events, &steps));
    StartTask(nullptr, AwaitHandle(child, &events, &steps));
    Step(2);
    StopTask(child);
    // Stopping destroys the frame within the call, without waiting for the next Step.
    EXPECT_FALSE(FrameAlive(token));
    Step();
    // The waiter goes on in the next frame, number 4. There is no "child done" entry, because the
    // child was cut off before its end.
    EXPECT_EQ(events, (std::vector<std::string>{"waiter 4"}));
}

// ---- stopping --------------------------------------------------------------------------------

TEST_F(TaskTest, StopByHandleDestroysTheFrameAndStaleHandlesNeverAlias) {
    int resumes = 0;
    const TaskHandle first = StartTask(nullptr, CountFrames(token, &resumes));
    Step(2);
    ASSERT_TRUE(first.IsRunning());
    StopTask(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(FrameAlive(token));
    Step(3);
    EXPECT_EQ(resumes, 2);

    // The next task takes the freed slot; the old handle must not reach it.
    Token second = std::make_shared<int>(0);
    const TaskHandle next = StartTask(nullptr, CountFrames(second, &resumes));
    StopTask(first);
    // If a handle were matched by slot alone, the stop through `first` would have ended this newer
    // task.
    EXPECT_TRUE(next.IsRunning());
    EXPECT_TRUE(FrameAlive(second));
    EXPECT_FALSE(first == next);
    EXPECT_FALSE(TaskHandle().IsRunning());
    // Stopping an empty handle must do nothing.
    StopTask(TaskHandle());
}

TEST_F(TaskTest, StopAskedByTheTaskItselfTakesEffectAtItsNextAwait) {
    SceneObject* object = CreateObject("self");
    auto* owner = object->AddComponent<Owner>();
    bool ranPastStop = false;
    bool resumedAfter = false;
    auto routine = [](Token, SceneObject* self, bool* pastStop, bool* after) -> Task {
        co_await NextFrame();
        // Deactivating the object stops the tasks it owns, including the one now running. Its
        // frame cannot be destroyed under its own code, so the stop is held back until the next
        // await.
        self->SetActive(false);
        *pastStop = true;
        co_await NextFrame();
        *after = true;
    };
    const TaskHandle handle = StartTask(owner, routine(token, object, &ranPastStop, &resumedAfter));
    Step();
    EXPECT_TRUE(ranPastStop);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(FrameAlive(token));
    // Activating the object again must not bring the stopped task back.
    object->SetActive(true);
    Step(2);
    EXPECT_FALSE(resumedAfter);
}

// `act` is a plain function pointer, so the lambdas in the table must not capture anything.
// `stops` tells whether the owner's task must be gone afterwards.
struct OwnershipCase {
    const char* name;
    void (*act)(SceneObject* parent, SceneObject* object, Owner* owner);
    bool stops;
};

TEST_F(TaskTest, TasksStopWithTheirOwnersObjectButNotWhenTheComponentIsDisabled) {
    const OwnershipCase cases[] = {
        {"object deactivated", [](SceneObject*, SceneObject* o, Owner*) { o->SetActive(false); }, true},
        {"parent deactivated", [](SceneObject* p, SceneObject*, Owner*) { p->SetActive(false); }, true},
        {"object destroyed", [](SceneObject*, SceneObject* o, Owner*) { Destroy(o); }, true},
        {"parent destroyed", [](SceneObject* p, SceneObject*, Owner*) { Destroy(p); }, true},
        {"component destroyed", [](SceneObject*, SceneObject*, Owner* c) { Destroy(c); }, true},
        {"all tasks of the owner stopped", [](SceneObject*, SceneObject*, Owner* c) { StopAllTasks(c); }, true},
        {"component disabled", [](SceneObject*, SceneObject*, Owner* c) { c->SetEnabled(false); }, false},
    };
    for (const OwnershipCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = CreateObject("parent");
        SceneObject* object = CreateObject("object", parent);
        auto* owner = object->AddComponent<Owner>();
        Token owned = std::make_shared<int>(0);
        Token bystander = std::make_shared<int>(0);
        int resumes = 0;
        int otherResumes = 0;
        SceneObject* other = CreateObject("other");
        const Ref<SceneObject> parentRef(parent);  // the destroy cases delete it
        const TaskHandle handle = StartTask(owner, CountFrames(owned, &resumes));
        // A task on an unrelated object, which must go on running in every case.
        StartTask(other->AddComponent<Owner>(), CountFrames(bystander, &otherResumes));
        Step();
        c.act(parent, object, owner);
        // Checked before another Step, so the stop must take effect within the call itself, for
        // Destroy as well.
        EXPECT_EQ(handle.IsRunning(), !c.stops);
        EXPECT_EQ(FrameAlive(owned), !c.stops);
        Step(2);
        // One resumption came before the action. A stopped task stays at 1, and the task of a
        // disabled component reaches 1 + 2 = 3.
        EXPECT_EQ(resumes, c.stops ? 1 : 3);
        EXPECT_EQ(otherResumes, 3);
        EXPECT_TRUE(FrameAlive(bystander));
        // The counters die with this iteration: so must the tasks that write them.
        Destroy(parentRef.Get());
        Destroy(other);
        EXPECT_FALSE(FrameAlive(owned) || FrameAlive(bystander));
    }
}

TEST_F(TaskTest, StartingOnAnInactiveOwnerIsRefused) {
    SceneObject* parent = CreateObject("hidden parent");
    auto* owner = CreateObject("child", parent)->AddComponent<Owner>();
    // Only the parent is deactivated: the child counts as inactive through it.
    parent->SetActive(false);
    bool ran = false;
    auto routine = [](Token, bool* started) -> Task {
        *started = true;
        co_return;
    };
    // The coroutine frame, with its copy of the token, exists before StartTask is called. A
    // refusal must therefore destroy it, and its body must not have run.
    const TaskHandle handle = StartTask(owner, routine(token, &ran));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(FrameAlive(token));
    EXPECT_TRUE(log.Contains("[Task]>>StartTask refused: object 'child' is inactive"));

    // A disabled component on an active object may still own tasks.
    parent->SetActive(true);
    owner->SetEnabled(false);
    // The task has already ended when StartTask returns, yet the handle is not empty. Empty stands
    // for refused, not for finished.
    EXPECT_FALSE(StartTask(owner, routine(nullptr, &ran)).IsEmpty());
    EXPECT_TRUE(ran);
}

// ---- errors ----------------------------------------------------------------------------------

Task ThrowAfterAFrame(Token) {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task ThrowAtOnce(Token) {
    throw std::runtime_error("early");
    // Not reached, but needed: without a co_ keyword this would be an ordinary function, and the
    // exception would reach the caller before StartTask was entered.
    co_return;
}

Task ThrowingPredicate(Token, const int* now, int throwAfter) {
    co_await WaitUntil([now, throwAfter]() -> bool {
        // `steps` is 1 at the start, so a limit of 0 throws at the first check, inside StartTask.
        // A limit of 2 lets that check pass and throws in the next frame.
        if (*now >= throwAfter) throw std::runtime_error("bad predicate");
        return false;
    });
}

TEST_F(TaskTest, ExceptionsAreLoggedAndEndOnlyTheirTask) {
    int resumes = 0;
    Token survivor = std::make_shared<int>(0);
    Token late = std::make_shared<int>(0);
    Token early = std::make_shared<int>(0);
    Token predicateLater = std::make_shared<int>(0);
    Token predicateAtOnce = std::make_shared<int>(0);
    StartTask(nullptr, CountFrames(survivor, &resumes));
    const TaskHandle lateHandle = StartTask(nullptr, ThrowAfterAFrame(late));
    const TaskHandle earlyHandle = StartTask(nullptr, ThrowAtOnce(early));
    const TaskHandle predicateHandle = StartTask(nullptr, ThrowingPredicate(predicateLater, &steps, 2));
    const TaskHandle atOnceHandle = StartTask(nullptr, ThrowingPredicate(predicateAtOnce, &steps, 0));

    EXPECT_TRUE(log.Contains("[Task]>>Exception in task: early"));
    // A throw at the first check passes through the awaiting coroutine and is reported as the
    // task's own. Later checks are reported as a predicate's failure, with the other message
    // below.
    EXPECT_TRUE(log.Contains("[Task]>>Exception in task: bad predicate"));
    EXPECT_FALSE(earlyHandle.IsRunning());
    EXPECT_FALSE(atOnceHandle.IsRunning());
    Step(3);
    EXPECT_TRUE(log.Contains("[Task]>>Exception in task: boom"));
    EXPECT_TRUE(log.Contains("[Task]>>Exception in WaitUntil predicate: bad predicate"));
    EXPECT_FALSE(lateHandle.IsRunning());
    EXPECT_FALSE(predicateHandle.IsRunning());
    for (const Token* t : {&late, &early, &predicateLater, &predicateAtOnce}) EXPECT_FALSE(FrameAlive(*t));
    // The surviving task was resumed in each of the three frames, including those in which others
    // threw.
    EXPECT_EQ(resumes, 3);
    EXPECT_TRUE(FrameAlive(survivor));
}

// ---- cost ------------------------------------------------------------------------------------

Task RepeatWaitSeconds(float seconds) {
    for (;;) co_await WaitSeconds(seconds);
}

Task RepeatNextFrame() {
    for (;;) co_await NextFrame();
}

// 1000 s is 60,000 frames, far more than the test runs, so this wait stays pending throughout.
Task WaitLong() { co_await WaitSecondsRealtime(1000.0f); }

Task WaitForever(const bool* gate) {
    co_await WaitUntil([gate] { return *gate; });
}

Task ShortCount(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}

// A task per merge or score update: once the first frames have been freed, new tasks reuse them.
TEST_F(TaskTest, StartingTasksAgainAllocatesNothingOnceWarm) {
    // The warm-up starts as many tasks of the same kind as each counted round does, so enough
    // frames of the right size are there to be reused.
    for (int i = 0; i < 20; ++i) StartTask(nullptr, ShortCount(3));
    Step(5);
    // Tasks still running would hold on to their frames, and the counted rounds would then need
    // new ones.
    ASSERT_EQ(TaskScheduler::Get().RunningCount(), 0u);

    gAllocationCount = 0;
    gCountAllocations = true;
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 20; ++i) StartTask(nullptr, ShortCount(3));
        Step(5);
    }
    // Switched off before the check, so that allocations made by the test framework are not
    // counted.
    gCountAllocations = false;
    EXPECT_EQ(gAllocationCount.load(), 0);
}

TEST_F(TaskTest, TwoHundredWaitingTasksAllocateNothingPerFrame) {
    const bool never = false;
    auto* owner = CreateObject("owner")->AddComponent<Owner>();
    for (int i = 0; i < 50; ++i) {
        // 0.05 s is about three frames, so these tasks end a wait and begin a new one some 40
        // times during the 120 counted frames.
        StartTask(owner, RepeatWaitSeconds(0.05f));
        StartTask(nullptr, RepeatNextFrame());
        StartTask(owner, WaitLong());
        StartTask(nullptr, WaitForever(&never));
    }
    // Lets the tasks go through their first waits before counting starts.
    Step(5);
    ASSERT_EQ(TaskScheduler::Get().RunningCount(), 200u);

    gAllocationCount = 0;
    gCountAllocations = true;
    Step(120);
    gCountAllocations = false;
    EXPECT_EQ(gAllocationCount.load(), 0);
    // All 200 are still there, so the zero above was measured with the full load and not after
    // tasks had dropped out.
    EXPECT_EQ(TaskScheduler::Get().RunningCount(), 200u);
}

}  // namespace
}  // namespace engine
