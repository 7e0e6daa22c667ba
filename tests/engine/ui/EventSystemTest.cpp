// Pointer routing: which raycast target is on top, what blocks or lets hits through, and how presses
// become clicks and drags.
#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EmptyGraphic.h"
#include "engine/ui/EventTrigger.h"

namespace {
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Rect;
using uitest::DragRecorder;
using uitest::Recorder;

using Log = std::vector<std::string>;

// Checks which object a screen point hits, on canvases built afresh in each test. Hit returns the
// name of the topmost target, or "none". Where the result of a hit matters too, Tap sends a whole
// press and release, and click counters or the log shared by the recorders show who received it.
// Points are chosen inside overlaps, so a wrong order gives a different name.
class HitTest : public uitest::UiScene {};

TEST_F(HitTest, TopMostBySortOrderThenHierarchy) {
    SceneObject* high = MakeCanvas("highCanvas", 5);
    SceneObject* low = MakeCanvas("lowCanvas", 0);
    MakeBox("high", high, {0, 0, 500, 500});
    SceneObject* panel = MakeBox("panel", low, {0, 0, 1080, 1920});
    SceneObject* first = MakeBox("first", panel, {400, 400, 300, 300});
    MakeBox("second", panel, {500, 500, 300, 300});

    EXPECT_EQ(Hit({100, 100}), "high");  // created first, sorted above
    EXPECT_EQ(Hit({450, 450}), "high");
    // Both first (400 to 700) and second (500 to 800) cover this point, while the high canvas's
    // box ends at 500. The next point has y 450, below second's lower edge, so only first is left
    // above the panel.
    EXPECT_EQ(Hit({600, 600}), "second");  // later sibling over earlier
    EXPECT_EQ(Hit({650, 450}), "first");
    EXPECT_EQ(Hit({900, 100}), "panel");   // children over their parent
    EXPECT_EQ(Hit({2000, 100}), "none");   // off screen

    // An order of -1 puts this canvas under the other one, at 0, whose panel fills the screen and
    // so takes the hit.
    high->GetComponent<engine::ui::Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(Hit({100, 100}), "panel");
    first->GetTransform().SetAsLastSibling();
    EXPECT_EQ(Hit({600, 600}), "first");
}

TEST_F(HitTest, NestedCanvasesSortWithTheirParentUnlessTheyOverride) {
    SceneObject* high = MakeCanvas("highCanvas", 5);
    MakeBox("high", high, {0, 0, 500, 500});
    SceneObject* low = MakeCanvas("lowCanvas", 0);
    SceneObject* nestedObject = MakeBox("nested", low, {0, 0, 500, 500}, false);
    auto* nested = nestedObject->AddComponent<engine::ui::Canvas>();
    MakeBox("inNested", nestedObject, {0, 0, 100, 100});
    // Without the override the nested canvas sorts with its parent at 0, so the box on the canvas
    // at 5 wins.
    EXPECT_EQ(Hit({50, 50}), "high");

    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 10);
    EXPECT_EQ(Hit({50, 50}), "inNested");

    // Disabling the outer canvas hides the nested one too.
    low->GetComponent<engine::ui::Canvas>()->SetEnabled(false);
    // The nested canvas still overrides with order 10, but that no longer counts once its outer
    // canvas is off.
    EXPECT_EQ(Hit({50, 50}), "high");
}

TEST_F(HitTest, ThingsThatTakeNoHits) {
    SceneObject* canvas = MakeCanvas("canvas");
    MakeBox("back", canvas, {0, 0, 1080, 1920});
    SceneObject* front = MakeBox("front", canvas, {0, 0, 100, 100});
    const Vector2 p{50, 50};
    ASSERT_EQ(Hit(p), "front");

    front->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    EXPECT_EQ(Hit(p), "back");
    // Each switch is turned back on before the next is tried, so every check starts with front on
    // top and tests one cause alone.
    front->GetComponent<engine::ui::Image>()->SetRaycastTarget(true);

    front->GetComponent<engine::ui::Image>()->SetEnabled(false);
    EXPECT_EQ(Hit(p), "back");
    front->GetComponent<engine::ui::Image>()->SetEnabled(true);

    front->SetActive(false);
    EXPECT_EQ(Hit(p), "back");
    front->SetActive(true);

    // As the last sibling this box would be on top if it could be hit; without a graphic it is
    // passed over.
    SceneObject* plain = MakeBox("no graphic", canvas, {0, 0, 100, 100}, false);
    EXPECT_EQ(Hit(p), "front") << plain->Name() << " has nothing to hit";

    // A fully transparent image still takes hits.
    front->GetComponent<engine::ui::Image>()->SetAlpha(0);
    EXPECT_EQ(Hit(p), "front");

    canvas->GetComponent<engine::ui::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Hit(p), "none");
}

TEST_F(HitTest, ShieldBlocksEveryTouchWhileItsFlagIsOn) {
    SceneObject* screen = MakeCanvas("screen", 0);
    SceneObject* buttonObject = MakeBox("button", screen, {100, 100, 200, 100});
    int clicks = 0;
    buttonObject->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });

    SceneObject* top = MakeCanvas("top", 100);
    SceneObject* shieldObject = MakeBox("shield", top, {0, 0, 1080, 1920}, false);
    // A graphic that draws nothing but still takes hits. On a canvas sorted at 100 it covers the
    // button on the canvas at 0.
    auto* shield = shieldObject->AddComponent<engine::ui::EmptyGraphic>();
    EXPECT_FALSE(shield->Draws());

    // The shield takes the press, and the button belongs to another canvas, not to the shield's
    // parents, so the press never reaches it.
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Hit({150, 150}), "shield");

    shield->SetRaycastTarget(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, CanvasGroupsGateHitsAndInteraction) {
    SceneObject* canvas = MakeCanvas("canvas");
    SceneObject* under = MakeBox("under", canvas, {0, 0, 1080, 1920});
    under->AddComponent<Recorder>(log);
    // Popup and inner carry only groups and no graphic, so hits and draw items can come only from
    // the button and from the box under it.
    SceneObject* popup = MakeBox("popup", canvas, {0, 0, 1080, 1920}, false);
    auto* group = popup->AddComponent<engine::ui::CanvasGroup>();
    SceneObject* inner = MakeBox("inner", popup, {0, 0, 1080, 1920}, false);
    auto* innerGroup = inner->AddComponent<engine::ui::CanvasGroup>();
    SceneObject* buttonObject = MakeBox("button", inner, {100, 100, 200, 100});
    buttonObject->AddComponent<Recorder>(log);
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    const Vector2 p{150, 150};

    // Not interactable: the button still takes the hit (nothing under it gets it), but does nothing.
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap(p);
    EXPECT_EQ(clicks, 0);
    // Events are still delivered, since the recorder beside the button hears all three.
    // Interactability only stops the button from acting on the click.
    EXPECT_EQ(log, (Log{"button:down", "button:up", "button:click"}));
    group->SetInteractable(true);
    Tap(p);
    EXPECT_EQ(clicks, 1);

    // Not blocking: hits fall through the whole group to what lies beneath.
    log.clear();
    // Only the inner group stops blocking while the outer one still blocks; one such group above
    // the button is enough to let hits through.
    innerGroup->SetBlocksRaycasts(false);
    Tap(p);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (Log{"under:down", "under:up", "under:click"}));

    // A disabled group has no effect; nested groups multiply alpha.
    innerGroup->SetEnabled(false);
    // The group's blocking flag is still off, but a disabled group is ignored, so the button is
    // hit again.
    EXPECT_EQ(Hit(p), "button");
    innerGroup->SetEnabled(true);
    group->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::Resolve(*buttonObject).alpha, 0.25f);
    std::vector<engine::ui::DrawItem> drawn = engine::ui::DrawList::Build(engine.GetWorld());
    // One item each for under and button, listed back to front. The size is asserted first because
    // the items are indexed below.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].graphic->GetSceneObject().Name(), "under");
    // Under lies outside both groups and keeps full alpha; the button gets 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(drawn[0].groupAlpha, 1.0f);
    EXPECT_FLOAT_EQ(drawn[1].groupAlpha, 0.25f);
}

class Clicks : public uitest::UiScene {
protected:
    // The boxes are 300 units apart, and both write to the same log, so an event sent to the wrong
    // one would show up by name.
    Clicks() {
        SceneObject* canvas = MakeCanvas("canvas");
        a = MakeBox("a", canvas, {0, 0, 200, 200});
        a->AddComponent<Recorder>(log);
        b = MakeBox("b", canvas, {500, 0, 200, 200});
        b->AddComponent<Recorder>(log);
    }
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
};

TEST_F(Clicks, OnlyWhenReleasedOverThePressedObject) {
    Tap({100, 100});
    EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));

    // Released elsewhere: the press object hears the release, nobody clicks.
    log.clear();
    Down({100, 100});
    MoveTo({600, 100});
    // The pointer is over b here, yet b hears nothing: the release goes to the object that was
    // pressed.
    Up({600, 100});
    EXPECT_EQ(log, (Log{"a:down", "a:up"}));

    // Moving off and back before the release still clicks (a has no drag handler).
    log.clear();
    Down({100, 100});
    MoveTo({600, 100});
    MoveTo({110, 100});
    Up({110, 100});
    EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));

    // An object that went inactive while pressed hears nothing more.
    log.clear();
    Down({100, 100});
    a->SetActive(false);
    // Neither the release nor a click is sent to the inactive object, so the log keeps only the
    // press.
    Up({100, 100});
    EXPECT_EQ(log, (Log{"a:down"}));
}

TEST_F(Clicks, BubbleFromTheHitToTheNearestHandler) {
    SceneObject* icon = MakeBox("icon", a, {50, 50, 50, 50});
    MakeBox("label", icon, {0, 0, 10, 10});
    // Several handlers on one object all hear it, like press feedback beside a button.
    a->AddComponent<Recorder>(log);
    int clicks = 0;
    a->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    // (55, 55) lies on the label, which has no handler, and neither has the icon around it, so
    // each event climbs two levels to a.
    Tap({55, 55});
    // Both recorders on a get each event before the next event is sent, which gives pairs; the
    // button beside them clicks once.
    EXPECT_EQ(log, (Log{"a:down", "a:down", "a:up", "a:up", "a:click", "a:click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, ADragOfAnotherObjectCancelsTheClick) {
    SceneObject* canvas = a->Parent();
    SceneObject* list = MakeBox("list", canvas, {0, 400, 400, 800});
    list->AddComponent<DragRecorder>(log);
    // The row is a child of the list, so presses on it reach its recorder, while drags, which it
    // does not handle, climb to the list.
    SceneObject* row = MakeBox("row", list, {0, 0, 400, 100});
    row->AddComponent<Recorder>(log);

    // Below the drag threshold (10 px) it stays a tap.
    Down({100, 450});
    MoveTo({100, 455});
    Up({100, 455});
    EXPECT_EQ(log, (Log{"row:down", "row:up", "row:click"}));

    log.clear();
    Down({100, 450});
    // 20 px in one move passes the threshold, so the drag begins here.
    MoveTo({100, 470});
    MoveTo({100, 490});
    Up({100, 490});
    // When the drag begins, the row is sent its release at once, so it does not stay pressed. That
    // same move also counts as the first drag, and the final release ends the drag without a
    // click.
    EXPECT_EQ(log, (Log{"row:down", "list:begin", "row:up", "list:drag", "list:drag", "list:end"}));
}

TEST_F(Clicks, EventTriggerEntriesFireForTheirEvents) {
    SceneObject* surface = MakeBox("surface", a->Parent(), {0, 1000, 1080, 900}, false);
    // Gives the surface something to hit, as the box was made without a graphic.
    surface->AddComponent<engine::ui::EmptyGraphic>();
    auto* trigger = surface->AddComponent<engine::ui::EventTrigger>();
    std::vector<Vector2> moves;
    trigger->AddListener(engine::ui::EventTriggerType::PointerDown, [&](const auto& e) { log.push_back("down"); moves.push_back(e.position); });
    trigger->AddListener(engine::ui::EventTriggerType::Drag, [&](const auto& e) { log.push_back("drag"); moves.push_back(e.position); });
    int upId = trigger->AddListener(engine::ui::EventTriggerType::PointerUp, [&](const auto&) { log.push_back("up"); });
    EXPECT_TRUE(trigger->HasEntry(engine::ui::EventTriggerType::Drag));
    EXPECT_FALSE(trigger->HasEntry(engine::ui::EventTriggerType::EndDrag));

    Down({100, 1200});
    MoveTo({150, 1200});
    MoveTo({350, 1210});
    Up({350, 1210});
    EXPECT_EQ(log, (Log{"down", "drag", "drag", "up"}));
    // The first drag position is the 50 px move that started the drag. The release listener stores
    // no position, so there are three entries.
    EXPECT_EQ(moves, (std::vector<Vector2>{{100, 1200}, {150, 1200}, {350, 1210}}));

    log.clear();
    // Removes only the listener with this id; the press listener on the same trigger still fires.
    trigger->RemoveListener(upId);
    Tap({100, 1200});
    EXPECT_EQ(log, (Log{"down"}));
}

}  // namespace
