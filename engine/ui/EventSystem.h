#pragma once
// Routes the pointer to the UI. Installed into the Engine as a service, it takes the Input's pointer
// listener, so pointer events reach the UI in the Input phase of the frame, in the order they were
// queued. Each event hit-tests the draw list from the top: the first graphic whose raycast-target flag
// is on, whose canvas groups block raycasts and whose rectangle holds the point is the hit. Handlers
// are then found from the hit object upwards (see EventInterfaces.h). One pointer: the mouse or the
// first finger.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Engine;
struct PointerEvent;
}  // namespace engine

namespace engine::ui {

class EventSystem {
public:
    // Installs one into `engine` (or returns the one already there).
    static EventSystem& Install(Engine& engine);
    // The current engine's, or null when none is installed.
    static EventSystem* Current();

    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The object of the top-most raycast target at a screen point, or null.
    SceneObject* Raycast(Vector2 screen) const;
    // Whether a raycast target lies under the pointer's last position.
    bool IsPointerOverUI() const;
    bool IsPointerDown() const { return mPressed; }

    SceneObject* SelectedObject() const { return mSelected.Get(); }
    // Deselects the old object (IDeselectHandler), then selects the new one (ISelectHandler); null
    // clears the selection. Ignored when called from inside a select or deselect handler.
    void SetSelectedObject(SceneObject* object);
    // Whether the selected object is an input field being typed into: the platform shows the on-screen
    // keyboard and sends text input while this holds.
    bool WantsTextInput() const;

    // Pixels the pointer must move from the press point before a drag begins.
    float DragThreshold() const { return mDragThreshold; }
    void SetDragThreshold(float pixels) { mDragThreshold = pixels; }

private:
    // Reused by every raycast, so pointer events allocate nothing once warm.
    mutable std::vector<DrawItem> mRaycastItems;
    void OnPointer(const PointerEvent& event);
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position, bool allowClick);

    Engine& mEngine;
    PointerEventData mPointer;
    Ref<SceneObject> mSelected;
    float mDragThreshold = 10.0f;
    bool mPressed = false;
    bool mSelecting = false;
};

}  // namespace engine::ui
