#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and an optional handle, set by
// pressing or dragging along the slider. The fill's anchors cover the value's share of its parent (the
// fill area); the handle is anchored at the value's position in its parent (the handle area).
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    Event<float> OnValueChanged;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // Changing a bound keeps the value inside the range (raising OnValueChanged if it moved).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    float Value() const { return _value; }
    // Clamped to the range and rounded when whole numbers are on.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    SlideDirection Direction() const { return _direction; }
    void SetDirection(SlideDirection direction);
    RectTransform* FillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* rect);

    // Places the fill and the handle for the current value (done on every change).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    RectTransform* DragArea() const;
    void DragTo(Vec2 canvasPoint);

    float _min = 0;
    float _max = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    SlideDirection _direction = SlideDirection::LeftToRight;
    Handle<RectTransform> _fill;
    Handle<RectTransform> _handle;
    Vec2 _grabOffset{}; // where the handle was grabbed, relative to its centre, so it does not jump
};

} // namespace engine::ui
