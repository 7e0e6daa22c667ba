// Trigger reports: every step while inside (also asleep), after the step, safe to act on.
#include "PhysicsFixture.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxOverlap.h"

namespace {
using engine::Collider;
using engine::Vector3;

struct Listener : engine::Component {
    std::vector<std::string> seen;
    std::function<void(Collider&)> onStay;
    void OnTriggerStay(Collider& other) override {
        seen.push_back(other.GetSceneObject().Name());
        if (onStay) onStay(other);
    }
};

using Triggers = PhysicsFixture;

TEST_F(Triggers, ReportEveryStepWhileInsideEvenWhenTheBodiesSleep) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* a = Cube("a", {0, 0.5f, 0}, true);
    auto* b = Cube("b", {1.02f, 0.5f, 0}, true);  // resting beside a, inside its trigger
    auto* listener = a->AddComponent<Listener>();
    Frames(240);  // long enough for both to fall asleep
    EXPECT_TRUE(a->GetComponent<engine::Rigidbody>()->IsSleeping());
    listener->seen.clear();
    Frames(10);
    // b's solid collider and its trigger are both inside a's trigger; the floor is too.
    EXPECT_EQ(listener->seen.size(), 30u);
    EXPECT_EQ(std::count(listener->seen.begin(), listener->seen.end(), "b"), 20);
    (void)b;
}

TEST_F(Triggers, HandlersMaySwitchCollidersOffAndDestroyObjects) {
    world.SetGravity({0, 0, 0});
    auto* a = Cube("a", {0, 0.5f, 0}, true);
    Cube("b", {1.0f, 0.5f, 0}, true);
    Cube("c", {-1.0f, 0.5f, 0}, true);
    auto* listener = a->AddComponent<Listener>();
    listener->onStay = [&](Collider& other) {
        // As a merge does: both partners lose their colliders; one goes away.
        for (const auto& comp : a->Components())
            if (auto* col = dynamic_cast<Collider*>(comp.get())) col->SetEnabled(false);
        engine::Destroy(&other.GetSceneObject());
    };
    Frames(1);
    // Only the first report reached a: its trigger was off for the rest of the step.
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], "b");
    Frames(2);
    EXPECT_EQ(listener->seen.size(), 1u);
}

TEST_F(Triggers, AColliderBackFromThePoolInTheSameStepGetsNoReportFromItsLastLife) {
    world.SetGravity({0, 0, 0});
    auto* a = Cube("a", {0, 0.5f, 0}, true);
    auto* b = Cube("b", {1.0f, 0.5f, 0});
    auto* c = Cube("c", {-1.0f, 0.5f, 0});
    auto* listener = a->AddComponent<Listener>();
    listener->onStay = [&](Collider& other) {
        if (&other.GetSceneObject() != b) return;
        // As a merge does with a last-in first-out pool: c leaves and the same object comes back far away.
        c->SetActive(false);
        c->GetTransform().SetPosition({50.0f, 0.5f, 0});
        c->SetActive(true);
    };
    Frames(1);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"b"}));
    Frames(1);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"b", "b"}));
}
// Every report of a step, in delivery order: the trigger's object and the collider inside it.
struct Recorder : engine::Component {
    std::vector<std::pair<engine::SceneObject*, Collider*>>* log = nullptr;
    void OnTriggerStay(Collider& other) override { log->emplace_back(&GetSceneObject(), &other); }
};

engine::physics::OrientedBox BoxOf(const Collider& c) {
    return {c.WorldCenter(), c.WorldRotation(), c.WorldHalfExtents()};
}

TEST_F(Triggers, EachStepReportsExactlyTheBoxesTouchingEachTriggerWhereTheStepLeftThem) {
    // A pit of 24 cubes dropped in a heap, fast cubes shot into it now and then, and cubes leaving
    // and coming back (as the pool does): after every step each trigger hears of every collider its
    // box touches, and of nothing else, trigger by trigger in the order they joined and the others
    // in creation order. Fast cubes move half a unit a step, so a report taken where a box stood
    // before the step shows up here as a missing one.
    StaticBox("floor", {0, -0.5f, 0}, {8, 1, 8});
    StaticBox("left", {-3.5f, 2, 0}, {1, 4, 8});
    StaticBox("right", {3.5f, 2, 0}, {1, 4, 8});
    StaticBox("far", {0, 2, 3.5f}, {8, 4, 1});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-2.3f, 2.3f);
    std::vector<std::pair<engine::SceneObject*, Collider*>> log;
    std::vector<engine::SceneObject*> cubes;
    for (int i = 0; i < 24; ++i) {
        const float height = 0.6f + 1.2f * static_cast<float>(i / 6);
        engine::SceneObject* cube = Cube("cube", {across(random), height, across(random)}, true);
        cube->AddComponent<Recorder>()->log = &log;
        cubes.push_back(cube);
    }
    std::vector<Collider*> colliders;
    for (engine::SceneObject* o : engine.GetWorld().RootObjects()) {
        for (const auto& component : o->Components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get())) colliders.push_back(c);
        }
    }
    int checkedReports = 0;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 40 == 20) {
            engine::SceneObject* shot = cubes[static_cast<std::size_t>(frame / 40)];
            shot->GetTransform().SetPosition({across(random), 1.0f, -3.5f});
            shot->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 30.0f});
        }
        if (frame % 9 == 4) {
            engine::SceneObject* cube = cubes[static_cast<std::size_t>(frame) % cubes.size()];
            cube->SetActive(!cube->ActiveSelf());
        }
        log.clear();
        Frames(1);
        std::vector<std::pair<engine::SceneObject*, Collider*>> expected;
        for (Collider* trigger : colliders) {
            if (!trigger->IsTrigger() || !trigger->IsActiveAndEnabled()) continue;
            for (Collider* other : colliders) {
                if (!other->IsActiveAndEnabled() || &other->GetSceneObject() == &trigger->GetSceneObject()) continue;
                if (BoxesOverlap(BoxOf(*trigger), BoxOf(*other))) {
                    expected.emplace_back(&trigger->GetSceneObject(), other);
                }
            }
        }
        ASSERT_EQ(log, expected) << "frame " << frame;
        checkedReports += static_cast<int>(log.size());
    }
    EXPECT_GT(checkedReports, 3000);
}

TEST_F(Triggers, AReportFilterKeepsTheTouchesItRefusesFromEveryComponent) {
    world.SetGravity({0, 0, 0});
    auto* a = Cube("a", {0, 0.5f, 0}, true);
    Cube("b", {1.0f, 0.5f, 0});
    Cube("quiet", {-1.0f, 0.5f, 0});
    auto* listener = a->AddComponent<Listener>();
    for (const auto& component : a->Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->IsTrigger()) {
            c->SetReportFilter(
                [](const Collider&, const Collider& other) { return other.GetSceneObject().Name() != "quiet"; });
        }
    }
    Frames(2);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"b", "b"}));
}
}  // namespace
