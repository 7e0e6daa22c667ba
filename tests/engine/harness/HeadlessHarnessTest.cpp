// The headless runner: a virtual clock of exact 1/60 s frames and scripted input reaching the UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EmptyGraphic.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::HeadlessHarness;
using engine::Vector2;

// A full-screen input surface, like the one the player drags the waiting cube on.
struct Surface : engine::Component,
                 engine::ui::IPointerDownHandler,
                 engine::ui::IDragHandler,
                 engine::ui::IPointerUpHandler {
    // Each entry holds the kind, the x position cut to an integer and the frame number, so one
    // comparison checks order, place and timing together.
    std::vector<std::string> events;
    void Record(const char* kind, const engine::ui::PointerEventData& e) {
        events.push_back(std::string(kind) + "@" + std::to_string(static_cast<int>(e.position.x)) + " frame " +
                         std::to_string(engine::Time::FrameCount()));
    }
    void OnPointerDown(const engine::ui::PointerEventData& e) override { Record("down", e); }
    void OnDrag(const engine::ui::PointerEventData& e) override { Record("drag", e); }
    void OnPointerUp(const engine::ui::PointerEventData& e) override { Record("up", e); }
};

TEST(HeadlessHarness, FramesAreExactlyOneSixtiethOnAVirtualClock) {
    HeadlessHarness h;
    h.StepSeconds(0.3);
    // 0.3 s at 60 frames per second is 18 frames.
    EXPECT_EQ(h.FramesRun(), 18);
    EXPECT_NEAR(engine::Time::ElapsedTime(), 0.3, 1e-6);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 1.0f / 60.0f);
    int frames = 0;
    // The predicate turns true on its sixth call, but only five frames are added (18 to 23), so it
    // is asked once before the first step. The limit of 10 is not reached.
    EXPECT_TRUE(h.StepUntil([&] { return ++frames > 5; }, 10));
    EXPECT_EQ(h.FramesRun(), 23);
}

TEST(HeadlessHarness, ScriptedDragReachesAFullScreenSurface) {
    HeadlessHarness h;
    auto* canvasObject = engine::ui::CreateUIObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    auto* surfaceObject = engine::ui::CreateUIObject("InputSurface", canvasObject);
    auto* rect = static_cast<engine::ui::RectTransform*>(&surfaceObject->GetTransform());
    // Anchors at opposite corners with a zero size delta stretch the rect over its whole parent,
    // so the drag's points fall inside it.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    surfaceObject->AddComponent<engine::ui::EmptyGraphic>();
    auto* surface = surfaceObject->AddComponent<Surface>();
    // One frame runs before the drag, and the expected frame numbers depend on it: the press is
    // recorded on frame 1.
    h.Step();

    // 300 units in 3 moves is 100 per frame, giving x at 200, 300 and 400. The release shares
    // frame 4 with the last move and must come after it.
    h.Drag({100, 300}, {400, 300}, 3);
    EXPECT_EQ(surface->events, (std::vector<std::string>{"down@100 frame 1", "drag@200 frame 2", "drag@300 frame 3",
                                                         "drag@400 frame 4", "up@400 frame 4"}));
}
}  // namespace
