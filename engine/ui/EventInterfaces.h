#pragma once
// Interfaces any Component may implement to receive pointer events from the EventSystem. An event
// goes to the nearest object, from the one hit upwards, that has an active and enabled component
// implementing the interface, and then to every such component on that object.
//
// Press and release: the press object gets OnPointerDown, and OnPointerUp wherever the pointer is
// released; OnPointerClick follows only when it is released over the same object (its click handler
// is the press object). Drags begin once the pointer has moved the event system's drag threshold from
// the press point; a drag of an object other than the press object ends the press (OnPointerUp) and
// the click. Selection: a press clears the selection unless its nearest select handler is the selected
// object; an interactable Selectable then selects itself on its press.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// At the press, on the drag object: before any drag begins (a scroll view stops gliding here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
