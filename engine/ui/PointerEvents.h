#pragma once
// Pointer input as the user-interface elements receive it. The event system (engine/input) fills a
// PointerEventData per pointer and calls the handler interfaces below on the element it hits; a
// component takes part by also deriving from the interfaces it cares about.
//
// Positions are in the reference space of the canvas (1080 x 1920 reference pixels, origin at the
// lower-left corner, y up), so widgets compare them with RectTransform rectangles directly.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0; // 0 for the mouse or the first finger
    PointerButton button = PointerButton::Left;
    Vec2 position;                      // current position, canvas reference space
    Vec2 delta;                         // movement since the previous event of this pointer
    Vec2 pressPosition;                 // where the button went down
    Vec2 worldPosition;                 // the point under the pointer in world units (main camera)
    Vec2 scrollDelta;                   // wheel movement, for scroll events (y > 0: away from the user)
    int clickCount = 0;                 // consecutive clicks, for click events
    bool dragging = false;              // the pointer moved past the drag threshold while pressed
    GameObject* pointerPress = nullptr; // the element that received the down event
    GameObject* pointerDrag = nullptr;  // the element that receives the drag events
    bool used = false;                  // a handler consumed the event
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
