/*
 * Turns raw pointer events into handler calls on scene objects. A press hit-tests the draw list,
 * then fixes the press object and the drag object in mPointer; moves and the release act on those
 * two, whatever lies under the pointer by then. Objects are held through Ref and fetched again for
 * each event, since handlers may change the scene. The selection is tracked separately and is
 * cleared by a press that lands elsewhere.
 */
#include "engine/ui/EventSystem.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine::ui {

namespace {

template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The nearest object from `start` upwards with a live handler of that kind.
template <class Handler>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent()) {
        if (HasHandler<Handler>(*o)) return o;
    }
    return nullptr;
}

// Calls every live handler of that kind on `target`. Handlers may change the object (add or destroy
// components, deactivate it), so they are gathered first and checked again before each call.
template <class Handler, class Call>
void Execute(SceneObject* target, Call call) {
    if (target == nullptr) return;
    // On the stack: an object carries a handful of handlers, and an event should allocate nothing.
    constexpr std::size_t kMaxHandlers = 16;
    // Refs rather than raw pointers, so that a component destroyed by an earlier handler can be
    // noticed in the second loop.
    std::array<Ref<Component>, kMaxHandlers> handlers;
    std::size_t count = 0;
    for (const auto& component : target->Components()) {
        if (count < kMaxHandlers && dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) {
            handlers[count++] = component.get();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = handlers[i].Get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

EventSystem& EventSystem::Install(Engine& engine) {
    if (EventSystem* existing = engine.GetService<EventSystem>()) return *existing;
    return engine.InstallService(std::make_unique<EventSystem>(engine));
}

EventSystem* EventSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetService<EventSystem>() : nullptr;
}

EventSystem::EventSystem(Engine& engine) : mEngine(engine) {
    // The listener captures this, so the object must stay at one address, and the destructor has
    // to take the listener out again.
    mEngine.GetInput().SetPointerListener([this](const PointerEvent& event) { OnPointer(event); });
}

EventSystem::~EventSystem() { mEngine.GetInput().SetPointerListener(nullptr); }

SceneObject* EventSystem::Raycast(Vector2 screen) const {
    std::vector<DrawItem>& items = mRaycastItems;
    DrawList::Build(mEngine.GetWorld(), items);
    // The list is ordered back to front, so walking it from the end meets the top-most graphic
    // first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->RaycastTarget() || !it->blocksRaycasts) continue;
        Affine2 toLocal;
        // The point is taken into the rectangle's local units, which keeps the test exact for
        // rotated or scaled graphics. A map flattened by a zero scale has no inverse and cannot be
        // hit.
        if (it->placement.toScreen.Inverse(toLocal) && it->placement.rect.Contains(toLocal.Apply(screen))) {
            return &it->graphic->GetSceneObject();
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() const { return Raycast(mEngine.GetInput().MousePosition()) != nullptr; }

void EventSystem::SetSelectedObject(SceneObject* object) {
    if (mSelecting) {
        Log::Warning("[EventSystem]>>SetSelectedObject>>ignored: called while the selection was changing");
        return;
    }
    SceneObject* old = mSelected.Get();
    if (old == object) return;
    // While this is set, nested calls are refused, so a handler cannot start a second change
    // halfway through. SelectedObject still returns the old object during OnDeselect and already
    // returns the new one during OnSelect.
    mSelecting = true;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    mSelected = object;
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    mSelecting = false;
}

bool EventSystem::WantsTextInput() const {
    SceneObject* selected = mSelected.Get();
    if (selected == nullptr) return false;
    InputField* field = selected->GetComponent<InputField>();
    return field && field->IsActiveAndEnabled() && field->IsFocused();
}

void EventSystem::OnPointer(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Down: Press(event.position); break;
        case PointerEvent::Kind::Move: Move(event.position); break;
        case PointerEvent::Kind::Up: Release(event.position, true); break;
    }
}

void EventSystem::Press(Vector2 position) {
    // A press without a release before it (a lost touch): end the old one without a click.
    if (mPressed) Release(mPointer.position, false);
    mPointer = PointerEventData{};
    mPointer.position = position;
    mPointer.pressPosition = position;
    mPointer.eligibleForClick = true;
    SceneObject* hit = Raycast(position);
    mPointer.currentRaycast = hit;
    mPressed = true;

    // Runs before the pointer-down handlers, so a control that selects itself on its press is not
    // cleared again afterwards. A press on empty space finds no handler and clears the selection.
    if (FindHandler<ISelectHandler>(hit) != mSelected.Get()) SetSelectedObject(nullptr);

    SceneObject* press = FindHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(press, [this](IPointerDownHandler& h) { h.OnPointerDown(mPointer); });
    // An object that only handles clicks can still be the press object. This fallback comes after
    // the down call, and pointerPress is stored later still, so OnPointerDown handlers see it
    // unset.
    if (press == nullptr) press = FindHandler<IPointerClickHandler>(hit);
    mPointer.pointerPress = press;
    mPointer.rawPointerPress = hit;

    // Searched from the hit, not from the press object, so the two may differ: a button inside a
    // scroll view can take the press while the view takes the drag.
    SceneObject* drag = FindHandler<IDragHandler>(hit);
    mPointer.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(
        drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(mPointer); });
}

void EventSystem::Move(Vector2 position) {
    mPointer.delta = position - mPointer.position;
    mPointer.position = position;
    if (!mPressed || mPointer.delta == Vector2::Zero()) return;
    SceneObject* drag = mPointer.pointerDrag.Get();
    if (drag == nullptr) return;
    // Measured in a straight line from the press point, not summed over moves. With a threshold of
    // 10 and a press at (100, 100), a move to (106, 100) is 6 away and does nothing; a further
    // move to (106, 108) is exactly 10 away and begins the drag.
    if (!mPointer.dragging && (position - mPointer.pressPosition).Magnitude() >= mDragThreshold) {
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(mPointer); });
        // Set after the call, so OnBeginDrag still sees dragging as false. The same move goes on
        // to OnDrag below, whose delta covers this move alone, not the distance since the press.
        mPointer.dragging = true;
    }
    if (!mPointer.dragging) return;
    // Dragging something other than what was pressed ends the press: no click will follow.
    SceneObject* press = mPointer.pointerPress.Get();
    // Later moves of the same drag come here again with a null press, which Execute ignores, so
    // OnPointerUp is sent once.
    if (press != drag) {
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(mPointer); });
        mPointer.eligibleForClick = false;
        mPointer.pointerPress.Reset();
        mPointer.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(mPointer); });
}

void EventSystem::Release(Vector2 position, bool allowClick) {
    mPointer.delta = position - mPointer.position;
    mPointer.position = position;
    if (!mPressed) return;
    // Cleared before any handler runs, so IsPointerDown is already false inside them. They are
    // called in the order up, click, end of drag.
    mPressed = false;
    SceneObject* hit = Raycast(position);
    mPointer.currentRaycast = hit;

    SceneObject* press = mPointer.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(mPointer); });
    // The click handler found from where the pointer is now must be the press object itself.
    if (allowClick && press && mPointer.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press) {
        Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(mPointer); });
    }
    mPointer.eligibleForClick = false;
    mPointer.pointerPress.Reset();
    mPointer.rawPointerPress.Reset();

    // A drag object that never passed the threshold got no OnBeginDrag, so it gets no OnEndDrag
    // either.
    if (SceneObject* drag = mPointer.pointerDrag.Get(); drag && mPointer.dragging) {
        Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(mPointer); });
    }
    mPointer.dragging = false;
    mPointer.pointerDrag.Reset();
}

}  // namespace engine::ui
