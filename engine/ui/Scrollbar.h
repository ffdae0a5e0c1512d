#pragma once
// A scroll bar: a handle that covers `size` of its sliding area (the handle's parent) and sits at
// `value` (0: start of the direction, 1: its end). Dragging the handle sets the value; a press on the
// area beside the handle moves the value one handle length towards the pointer. With a number of steps
// above 1 the value snaps to (steps - 1) equal intervals.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace engine::ui {

class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The visible fraction, in [0, 1].
    float Size() const { return _size; }
    void SetSize(float size);
    int NumberOfSteps() const { return _steps; }
    // 0 or 1: continuous. Throws std::invalid_argument when negative.
    void SetNumberOfSteps(int steps);
    SlideDirection Direction() const { return _direction; }
    void SetDirection(SlideDirection direction);
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* rect);

    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float Snap(float value) const;
    RectTransform* Area() const;
    float HandleCentreOnAxis(RectTransform& area) const;

    float _value = 0;
    float _size = 0.2f;
    int _steps = 0;
    SlideDirection _direction = SlideDirection::LeftToRight;
    Handle<RectTransform> _handle;
    float _grabOffset = 0; // pointer minus handle centre along the axis when the drag began
};

} // namespace engine::ui
