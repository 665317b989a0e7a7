// What the event system tells components about the pointer: the event data and the small
// interfaces a component implements to hear of clicks, presses, hovering, drags and scrolls.
// A handler on an object also hears of events on the objects below it that have no handler
// of their own for that event.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Engine {

struct PointerEventData {
    Vector2 Position;              // screen pixels, origin bottom-left
    Vector2 PressPosition;         // where the pointer went down
    Vector2 Delta;                 // movement since the last frame
    float ScrollDelta = 0.0f;      // wheel notches, positive away from the user
    Ref<GameObject> PointerEnter;  // the object under the pointer
    Ref<GameObject> PointerPress;  // the object that took the press
    Ref<GameObject> PointerDrag;   // the object that drags
    bool Dragging = false;
    bool EligibleForClick = false;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Down and up on the same object, without a drag in between.
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // The pointer that went down on this object was released (anywhere).
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    // The pointer went down where this object may start dragging.
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace Engine
