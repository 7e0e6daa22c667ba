#pragma once
// Callbacks for pointer events on its object, registered per event type: the game's full-screen input
// surface (down, drag, up) and tap sounds (down). Like any drag handler it takes the drags that start
// on it or its children, whether or not a Drag entry is registered.
#include <deque>
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Callback = std::function<void(const PointerEventData&)>;

    // Entries run in the order they were added. Returns an id for RemoveListener.
    int AddListener(EventTriggerType type, Callback callback);
    void RemoveListener(int id);
    bool HasEntry(EventTriggerType type) const;

    void OnPointerDown(const PointerEventData& event) override { Raise(EventTriggerType::PointerDown, event); }
    void OnPointerUp(const PointerEventData& event) override { Raise(EventTriggerType::PointerUp, event); }
    void OnPointerClick(const PointerEventData& event) override { Raise(EventTriggerType::PointerClick, event); }
    void OnBeginDrag(const PointerEventData& event) override { Raise(EventTriggerType::BeginDrag, event); }
    void OnDrag(const PointerEventData& event) override { Raise(EventTriggerType::Drag, event); }
    void OnEndDrag(const PointerEventData& event) override { Raise(EventTriggerType::EndDrag, event); }

private:
    struct Entry {
        int id;
        EventTriggerType type;
        Callback callback;
        bool removed = false;
    };
    void Raise(EventTriggerType type, const PointerEventData& event);

    // A deque, so entries added by a running callback never move the one running; entries removed
    // meanwhile are only marked and go once the outermost Raise ends. No copy per event.
    std::deque<Entry> mEntries;
    int mNextId = 1;
    int mRaising = 0;
};

}  // namespace engine::ui
