#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Engine* sCurrent = nullptr;
// At most this many physics steps per frame; after a long stall the rest of the time is dropped
// rather than simulated in a burst.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine() {
    TV_ASSERT(sCurrent == nullptr, "only one Engine may exist at a time: destroy the previous one first");
    sCurrent = this;
    Time::Reset();
}

Engine::~Engine() {
    // The world is cleared while the services and sCurrent are still in place, so whatever the
    // clearing runs can still look them up.
    mWorld.Clear();
    while (!mServices.empty()) mServices.pop_back();
    mHooks.clear();
    if (sCurrent == this) sCurrent = nullptr;
}

Engine& Engine::Current() {
    TV_ASSERT(sCurrent != nullptr, "no Engine exists: create one (the app or a test harness) first");
    return *sCurrent;
}

bool Engine::HasCurrent() { return sCurrent != nullptr; }

int Engine::AddHook(FramePhase phase, Hook hook) {
    int id = mNextHookId++;
    mHooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    if (mHookRuns > 0) {
        // Erasing now would destroy a running hook or shift the next one past the walk.
        for (HookEntry& h : mHooks) {
            if (h.id == id) h.removed = true;
        }
        return;
    }
    std::erase_if(mHooks, [id](const HookEntry& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    ++mHookRuns;
    // By index, so that hooks added on the way are reached.
    for (std::size_t i = 0; i < mHooks.size(); ++i) {
        HookEntry& h = mHooks[i];
        if (h.phase == phase && !h.removed) h.hook();
    }
    if (--mHookRuns == 0) std::erase_if(mHooks, [](const HookEntry& h) { return h.removed; });
}

void Engine::QueueApplicationPause(bool paused) { mQueuedPauses.push_back(paused); }

void Engine::Step(double unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);

    mInput.BeginFrame();
    std::vector<bool> pauses;
    // Pauses queued by a callback land in the emptied queue and wait for the next frame, rather
    // than growing the list being walked.
    pauses.swap(mQueuedPauses);
    for (bool paused : pauses) mWorld.BroadcastApplicationPause(paused);
    RunHooks(FramePhase::Input);

    // A whole number of fixed steps; the small epsilon keeps exact 1/60 s frames at one step each
    // despite rounding.
    mFixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (mFixedAccumulator + 1.0e-7 >= Time::FixedDeltaTime() && steps < kMaxFixedStepsPerFrame) {
        RunHooks(FramePhase::Physics);
        mFixedAccumulator -= Time::FixedDeltaTime();
        ++steps;
    }
    // With 0.5 s saved up, 30 steps are due: 8 run, leaving 22/60 s, which is cut to one step's
    // worth for the next frame.
    if (steps == kMaxFixedStepsPerFrame) mFixedAccumulator = std::min<double>(mFixedAccumulator, Time::FixedDeltaTime());
    // The epsilon can let a step run slightly early and leave a tiny negative rest.
    if (mFixedAccumulator < 0.0) mFixedAccumulator = 0.0;

    mWorld.RunStarts();
    mWorld.RunUpdates();
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::Tasks);
    RunHooks(FramePhase::Tweens);
    mWorld.RunLateUpdates();
    RunHooks(FramePhase::LateUpdate);
    mDispatcher.RunPending();
    RunHooks(FramePhase::Dispatch);
    mWorld.FlushDestroyed();
    mScenes.ProcessLoads(mWorld);
    RunHooks(FramePhase::Destroy);
    RunHooks(FramePhase::Render);
}

SceneObject* CreateObject(std::string name, SceneObject* parent) {
    return Engine::Current().GetWorld().CreateObject(std::move(name), parent);
}
void Destroy(SceneObject* object) { Engine::Current().GetWorld().Destroy(object); }
void Destroy(Component* component) { Engine::Current().GetWorld().Destroy(component); }
void DontDestroyOnLoad(SceneObject* object) { Engine::Current().GetWorld().DontDestroyOnLoad(object); }

}  // namespace engine
