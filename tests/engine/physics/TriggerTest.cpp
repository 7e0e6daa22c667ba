// Trigger reports: every step while inside (also asleep), after the step, safe to act on.
#include "PhysicsFixture.h"

#include <string>
#include <vector>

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
}  // namespace
