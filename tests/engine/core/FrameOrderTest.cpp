// The frame loop's order, recorded by a probe component and by hooks at every phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {
using engine::Engine;
using engine::FramePhase;

// Global so that the probe's callbacks and the phase hooks write into one sequence, which is what
// makes their relative order visible. The test clears it before each part it checks.
std::vector<std::string> gLog;

class Probe : public engine::Component {
public:
    void Awake() override { gLog.push_back("Awake"); }
    void OnEnable() override { gLog.push_back("OnEnable"); }
    void Start() override { gLog.push_back("Start"); }
    void Update() override { gLog.push_back("Update"); }
    void LateUpdate() override { gLog.push_back("LateUpdate"); }
    void OnDisable() override { gLog.push_back("OnDisable"); }
    void OnDestroy() override { gLog.push_back("OnDestroy"); }
    void OnApplicationPause(bool paused) override { gLog.push_back(paused ? "Pause" : "Resume"); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    gLog.clear();
    Engine e;
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Input, "input"},           {FramePhase::Physics, "physics"},
        {FramePhase::Update, "update-hook"},    {FramePhase::Tasks, "tasks"},
        {FramePhase::Tweens, "tweens"},         {FramePhase::LateUpdate, "late-hook"},
        {FramePhase::Dispatch, "dispatch-hook"}, {FramePhase::Destroy, "destroy-hook"},
        {FramePhase::Render, "render"},
    };
    // The init-capture gives each hook its own string; a structured binding cannot be captured by
    // name before C++20.
    for (auto [phase, name] : phases) e.AddHook(phase, [n = std::string(name)] { gLog.push_back(n); });
    // Queued before the first frame, yet expected only at the dispatch phase, ahead of that
    // phase's hook.
    e.Dispatcher().Enqueue([] { gLog.push_back("dispatched"); });

    engine::SceneObject* o = e.GetWorld().CreateObject("probe");
    o->AddComponent<Probe>();
    // Awake and OnEnable have already run inside AddComponent, while Start waits for the first
    // frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Awake", "OnEnable"}));

    gLog.clear();
    // Only queued here: the callback arrives at the beginning of the next Step, before the input
    // phase.
    e.QueueApplicationPause(true);
    e.Step(1.0 / 60.0);
    // Component callbacks and queued jobs come before the hook of their phase: Update before
    // "update-hook", LateUpdate before "late-hook", "dispatched" before "dispatch-hook".
    EXPECT_EQ(gLog, (std::vector<std::string>{"Pause", "input", "physics", "Start", "Update", "update-hook", "tasks",
                                              "tweens", "LateUpdate", "late-hook", "dispatched", "dispatch-hook",
                                              "destroy-hook", "render"}));

    gLog.clear();
    // The pause has not been lifted, and the phases are still expected to run in full.
    engine::Destroy(o);
    e.Step(1.0 / 60.0);
    // A destroyed object is no longer updated in the frame it was destroyed; it goes at the destroy phase.
    EXPECT_EQ(gLog, (std::vector<std::string>{"input", "physics", "update-hook", "tasks", "tweens", "late-hook",
                                              "dispatch-hook", "OnDisable", "OnDestroy", "destroy-hook", "render"}));
}

TEST(FrameOrder, PhysicsStepsFollowScaledTime) {
    Engine e;
    int steps = 0;
    e.AddHook(FramePhase::Physics, [&] { ++steps; });
    for (int i = 0; i < 60; ++i) e.Step(1.0 / 60.0);
    EXPECT_EQ(steps, 60);  // exactly one step per 1/60 s frame, never 0 or 2 through rounding

    // At scale 0 the frames go on but add no physics time, so the count stays at 60.
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60.0);
    EXPECT_EQ(steps, 60);

    engine::Time::SetTimeScale(1.0f);
    // 60 frames of 1/30 s cover 2 s, which is 120 steps of 1/60 s, two per frame: 60 + 120 = 180.
    for (int i = 0; i < 60; ++i) e.Step(1.0 / 30.0);
    EXPECT_EQ(steps, 180);
}
}  // namespace
