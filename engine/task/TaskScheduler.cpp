/*
 * Runs coroutine tasks from a table of records indexed by slot, walked in start order in the Tasks
 * phase. Starting a task takes a slot, gives it a fresh serial and runs the body to its first
 * suspension; the awaitables write into the record what the task waits for, and the walk resumes
 * it once that is over. Bodies, predicates and frame destructors can call back in here, so records
 * are looked up again after them and the order list is walked by index. Ended tasks stay in that
 * list, marked dead, until the phase compacts it and frees their slots.
 */
#include "engine/task/TaskScheduler.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Elapsed time is a double sum of float frame deltas; a wait of exactly N frames' worth must not
// slip a frame because the float duration rounds up or the deltas round down.
constexpr double kTimeEpsilon = 1.0e-5;

// Shared by every scheduler so that a handle kept across engines cannot name a later task.
std::uint64_t sNextSerial = 1;

// Call it from inside a catch block: the bare throw rethrows the exception being handled, and with
// none it would terminate the program.
std::string ExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

TaskScheduler& TaskScheduler::Install(Engine& engine) {
    if (TaskScheduler* existing = engine.GetService<TaskScheduler>()) return *existing;
    return engine.InstallService(std::make_unique<TaskScheduler>(engine));
}

// If the assert handler returns, a scheduler is installed into the current engine, so the caller
// still gets a usable one.
TaskScheduler& TaskScheduler::Get() {
    TaskScheduler* scheduler = Find();
    TV_ASSERT(scheduler != nullptr, "no TaskScheduler: call TaskScheduler::Install(engine) when setting up the engine");
    return scheduler != nullptr ? *scheduler : Install(Engine::Current());
}

TaskScheduler* TaskScheduler::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetService<TaskScheduler>() : nullptr;
}

TaskScheduler::TaskScheduler(Engine& engine) : mEngine(engine) {
    mHookId = engine.AddHook(FramePhase::Tasks, [this] { RunPhase(); });
    engine.GetWorld().AddObserver(this);
}

TaskScheduler::~TaskScheduler() {
    // Set first, so that a frame destructor that starts a task is refused while the loop below
    // empties the table.
    mShuttingDown = true;
    mEngine.RemoveHook(mHookId);
    mEngine.GetWorld().RemoveObserver(this);
    for (std::size_t i = 0; i < mOrder.size(); ++i) Kill(mOrder[i]);
}

bool TaskScheduler::OwnerCanRun(const Component& owner) {
    const SceneObject& object = owner.GetSceneObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return false;
    // An enabled component on a live, active object that is not active-and-enabled is itself being
    // destroyed. A disabled one may own tasks.
    return !owner.Enabled() || owner.IsActiveAndEnabled();
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    if (!task.IsValid()) {
        Log::Error("[Task]>>StartTask refused: the task is empty (already started or moved from)");
        return {};
    }
    if (mShuttingDown) {
        Log::Error("[Task]>>StartTask refused: the engine is shutting down");
        return {};
    }
    if (owner != nullptr && !OwnerCanRun(*owner)) {
        Log::Error("[Task]>>StartTask refused: object '" + owner->GetSceneObject().Name() +
                   "' is inactive or being destroyed, so the task could never run");
        return {};
    }

    std::uint32_t slot;
    // Free slots come from Compact, which has already dropped them from mOrder, so a slot is
    // listed there at most once.
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(mRecords.size());
        mRecords.emplace_back();
    }
    Record& record = mRecords[slot];
    // Clears the flags, wait and phase left by the slot's previous task; the new serial below
    // makes old handles to the slot stale.
    record = Record{};
    record.coroutine = task.Release();
    record.serial = sNextSerial++;
    record.owner = owner != nullptr ? owner->Id() : ObjectId{};
    record.state = State::Live;
    record.coroutine.promise().scheduler = this;
    record.coroutine.promise().slot = slot;
    if (owner != nullptr) ++mOwnedCount;
    // Built before the body runs: the body can start tasks, which may move the records and leave
    // the reference dangling. If the body ends without suspending, the returned handle is already
    // stale.
    const TaskHandle handle(slot, record.serial);
    // Listed before the body runs, so tasks that the body starts come after this one.
    mOrder.push_back(slot);
    Resume(slot);
    return handle;
}

// A frame cannot be destroyed while its code is executing, so a running task is just flagged;
// Resume or IsReady kills it once control has come back to them.
void TaskScheduler::Stop(TaskHandle handle) {
    if (!IsRunning(handle)) return;
    Record& record = mRecords[handle.mSlot];
    if (record.running) {
        record.stopRequested = true;
    } else {
        Kill(handle.mSlot);
    }
}

void TaskScheduler::StopAll(const Component* owner) {
    // The count spares the walk when no live task has an owner, which matters because this runs
    // for each component reported as stopped.
    if (owner == nullptr || mOwnedCount == 0) return;
    const ObjectId id = owner->Id();
    // By index: destroying a coroutine frame runs its locals' destructors, which may start tasks.
    for (std::size_t i = 0; i < mOrder.size(); ++i) {
        const std::uint32_t slot = mOrder[i];
        const Record& record = mRecords[slot];
        if (record.state == State::Live && record.owner == id) Stop(TaskHandle(slot, record.serial));
    }
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    if (handle.mSerial == 0 || handle.mSlot >= mRecords.size()) return false;
    const Record& record = mRecords[handle.mSlot];
    return record.serial == handle.mSerial && record.state == State::Live && !record.stopRequested;
}

std::size_t TaskScheduler::RunningCount() const {
    std::size_t count = 0;
    // The order list also holds dead tasks until the next compaction, hence the state check.
    for (std::uint32_t slot : mOrder) {
        if (mRecords[slot].state == State::Live && !mRecords[slot].stopRequested) ++count;
    }
    return count;
}

void TaskScheduler::OnComponentStopped(Component& component) { StopAll(&component); }

// Raising mPhase first makes tasks that ran between phases eligible again, as their lastPhase now
// differs from it.
void TaskScheduler::RunPhase() {
    ++mPhase;
    mInPhase = true;
    const long long frame = Time::FrameCount();
    const double scaled = Time::ElapsedTime();
    const double unscaled = Time::UnscaledElapsedTime();
    // Only the tasks that existed when the phase began; those started meanwhile are appended.
    const std::size_t count = mOrder.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = mOrder[i];
        const Record& record = mRecords[slot];
        // A matching lastPhase means the task already ran in this phase, resumed early because a
        // task it awaited had ended.
        if (record.state != State::Live || record.lastPhase == mPhase) continue;
        if (IsReady(slot, frame, scaled, unscaled)) Resume(slot);
    }
    mInPhase = false;
    // Left until the walk is over, because it shifts the entries of mOrder that the indices above
    // refer to.
    Compact();
}

bool TaskScheduler::IsReady(std::uint32_t slot, long long frame, double scaled, double unscaled) {
    const Record& record = mRecords[slot];
    // Owners normally stop their tasks through OnComponentStopped; this catches an owner deleted
    // without that (a disabled component destroyed right after it started a task).
    if (record.owner.slot != 0 && ObjectRegistry::Resolve(record.owner) == nullptr) {
        Kill(slot);
        return false;
    }
    switch (record.wait) {
        case Wait::NextFrame:
            // A wait begun in frame 5 can end in frame 6 at the earliest, even if its time has
            // already run out.
            return frame > record.waitFrame;
        case Wait::ScaledTime:
            return frame > record.waitFrame && scaled >= record.waitEnd;
        case Wait::RealTime:
            return frame > record.waitFrame && unscaled >= record.waitEnd;
        case Wait::Task:
            // A finished or stopped task reads as not running, and so does one whose slot was
            // reused, since the serial differs.
            return !IsRunning(record.awaitedTask);
        case Wait::Until:
            break;
    }
    if (frame <= record.waitFrame) return false;

    // The predicate lives in the task's frame: mark the task running so that a stop asked for by
    // the predicate waits until it has returned.
    const std::function<bool()>* predicate = record.until;
    mRecords[slot].running = true;
    bool ready = false;
    bool failed = false;
    try {
        ready = (*predicate)();
    } catch (...) {
        Log::Error("[Task]>>Exception in WaitUntil predicate: " + ExceptionText());
        failed = true;
    }
    // Looked up again, because the predicate may have started tasks and so moved the records.
    Record& after = mRecords[slot];
    after.running = false;
    if (failed || after.stopRequested) {
        Kill(slot);
        return false;
    }
    return ready;
}

// Runs the body until it next suspends or ends, then destroys the frame if the routine is done or
// a stop was asked for meanwhile. The slot must hold a live task that is suspended.
void TaskScheduler::Resume(std::uint32_t slot) {
    Task::Coroutine coroutine = mRecords[slot].coroutine;
    mRecords[slot].running = true;
    mRecords[slot].lastPhase = mPhase;
    coroutine.resume();
    // The body may have started tasks, which can move the records.
    Record& record = mRecords[slot];
    record.running = false;
    if (!coroutine.done() && !record.stopRequested) return;
    // Both values are copied before Kill, whose frame destructors may start tasks and move the
    // record.
    const TaskHandle ended(slot, record.serial);
    const bool awaited = record.awaited;
    Kill(slot);
    // Outside a phase the waiters are left alone; the next walk finds the awaited task gone and
    // resumes them.
    if (awaited && mInPhase) ResumeWaitersOf(ended);
}

// Works through Resume recursively: if A awaits B and B awaits C, the end of C resumes B, and if B
// then ends, A resumes in the same phase. Tasks that already ran in this phase are passed over,
// which also bounds the recursion.
void TaskScheduler::ResumeWaitersOf(TaskHandle ended) {
    for (std::size_t i = 0; i < mOrder.size(); ++i) {
        const std::uint32_t slot = mOrder[i];
        const Record& record = mRecords[slot];
        if (record.state == State::Live && !record.running && !record.stopRequested && record.wait == Wait::Task &&
            record.awaitedTask == ended && record.lastPhase != mPhase) {
            Resume(slot);
        }
    }
}

// Marks the task dead before destroying its frame, so a nested call for the same slot returns at
// once and handles already read as not running. The slot stays in mOrder until Compact, so a task
// started by a destructor cannot take it over.
void TaskScheduler::Kill(std::uint32_t slot) {
    Record& record = mRecords[slot];
    if (record.state != State::Live) return;
    TV_ASSERT(!record.running, "a running task cannot be destroyed: ask it to stop (stopRequested) instead");
    record.state = State::Dead;
    if (record.owner.slot != 0) --mOwnedCount;
    Task::Coroutine coroutine = record.coroutine;
    record.coroutine = nullptr;
    record.until = nullptr;
    // Last: destroying the frame runs the routine's destructors, which may reach back in here.
    coroutine.destroy();
}

// Closes the gaps in place and keeps the start order: with slots 3, 5, 7 listed and 5 dead, the
// list becomes 3, 7 and slot 5 can be reused.
void TaskScheduler::Compact() {
    std::size_t kept = 0;
    for (std::uint32_t slot : mOrder) {
        if (mRecords[slot].state == State::Dead) {
            mRecords[slot].state = State::Free;
            mFreeSlots.push_back(slot);
        } else {
            mOrder[kept++] = slot;
        }
    }
    mOrder.resize(kept);
}

// Needs no check for a pending stop: the task suspends in any case, and Resume destroys it when it
// sees the flag.
void TaskScheduler::WaitFrame(std::uint32_t slot) {
    Record& record = mRecords[slot];
    record.wait = Wait::NextFrame;
    record.waitFrame = Time::FrameCount();
}

void TaskScheduler::WaitTime(std::uint32_t slot, float seconds, bool realtime) {
    Record& record = mRecords[slot];
    record.wait = realtime ? Wait::RealTime : Wait::ScaledTime;
    record.waitFrame = Time::FrameCount();
    const double now = realtime ? Time::UnscaledElapsedTime() : Time::ElapsedTime();
    // A 0.3 s wait begun at 10.0 ends at about 10.29999. Zero or negative durations give an end
    // already reached, so the frame check alone holds the task until the next frame.
    record.waitEnd = now + static_cast<double>(seconds) - kTimeEpsilon;
}

bool TaskScheduler::WaitPredicate(std::uint32_t slot, const std::function<bool()>& predicate) {
    TV_ASSERT(static_cast<bool>(predicate), "WaitUntil needs a predicate: pass a callable, not an empty function");
    // Returning true suspends the task with no wait recorded; Resume then sees the flag and
    // destroys it.
    if (mRecords[slot].stopRequested) return true;
    // Called from inside the task: an exception here reaches the routine, which logs and ends it.
    if (predicate()) return false;
    // Fetched after the predicate call, which may have started tasks and moved the records. The
    // pointer stored below stays valid because the awaiter lives in the suspended frame, and Kill
    // clears it before destroying that frame.
    Record& record = mRecords[slot];
    record.wait = Wait::Until;
    record.until = &predicate;
    record.waitFrame = Time::FrameCount();
    return true;
}

bool TaskScheduler::WaitTask(std::uint32_t slot, TaskHandle other) {
    Record& record = mRecords[slot];
    if (record.stopRequested) return true;
    TV_ASSERT(other != TaskHandle(slot, record.serial), "a task cannot await itself: it would never resume");
    // False lets the caller continue at once; this covers a task that has ended and the empty
    // handle of a refused start.
    if (other == TaskHandle(slot, record.serial) || !IsRunning(other)) return false;
    record.wait = Wait::Task;
    record.awaitedTask = other;
    // Lets Resume skip the search for waiters when a task that nobody awaited ends.
    mRecords[other.mSlot].awaited = true;
    return true;
}

// Starts the child under the parent's owner, from inside the parent's own co_await. The child runs
// at once, and if it ends without suspending the parent goes on in the same frame. When a stop is
// pending, the child is destroyed without having run.
bool TaskScheduler::StartAndWait(std::uint32_t slot, Task child) {
    const Record& record = mRecords[slot];
    if (record.stopRequested) return true;
    Component* owner = nullptr;
    if (record.owner.slot != 0) {
        owner = static_cast<Component*>(ObjectRegistry::Resolve(record.owner));
        if (owner == nullptr) {
            // With its owner gone the parent must not go on, so it is flagged and suspended for
            // Resume to destroy.
            mRecords[slot].stopRequested = true;
            return true;
        }
    }
    const TaskHandle handle = Start(owner, std::move(child));
    // WaitTask checks the stop flag again, since the child may have stopped its parent while it
    // ran. The record reference above must not be used here, as Start can move the records.
    return WaitTask(slot, handle);
}

TaskHandle StartTask(Component* owner, Task task) { return TaskScheduler::Get().Start(owner, std::move(task)); }

// Goes through Find, not Get, so stopping when no engine or scheduler exists does nothing instead
// of asserting.
void StopTask(TaskHandle handle) {
    if (TaskScheduler* scheduler = TaskScheduler::Find()) scheduler->Stop(handle);
}

void StopAllTasks(const Component* owner) {
    if (TaskScheduler* scheduler = TaskScheduler::Find()) scheduler->StopAll(owner);
}

}  // namespace engine
