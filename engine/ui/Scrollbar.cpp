/*
 * Turns presses and drags on a bar into a value from 0 to 1 and shows it by setting the handle's
 * anchors. Value changes pass through Set, which snaps, stores, redraws and then notifies, so a
 * listener already sees the new state. Pointer code works in the local space of the handle's
 * parent, and a non-null Area() also guarantees that the handle exists.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/RectTransform.h"

#include <cmath>
#include <stdexcept>

namespace engine::ui {

float Scrollbar::Snap(float value) const {
    value = std::isnan(value) ? 0.0f : Clamp01(value);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (_steps > 1)
        value = std::round(value * static_cast<float>(_steps - 1)) / static_cast<float>(_steps - 1);
    return value;
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::Set(float value, bool notify) {
    const float snapped = Snap(value);
    // Compared after snapping, so a drag that stays within one step raises no event.
    const bool changed = snapped != _value;
    _value = snapped;
    UpdateVisuals();
    if (changed && notify)
        OnValueChanged.Invoke(_value);
}

void Scrollbar::SetSize(float size) {
    _size = std::isnan(size) ? 0.0f : Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    if (steps < 0)
        throw std::invalid_argument("number of steps must not be negative");
    _steps = steps;
    Set(_value, true);
}

void Scrollbar::SetDirection(SlideDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    _handle = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handle.Get();
    if (!handle)
        return;
    const Axis axis = AxisOf(_direction);
    // Value 0.5 with size 0.2 spans anchors 0.4 to 0.6. In a reversed direction value 0 becomes
    // position 1 and spans 0.8 to 1.
    const float position = IsReversed(_direction) ? 1 - _value : _value;
    const float start = position * (1 - _size);
    Vec2 min{0, 0}, max{1, 1};
    SetAxis(min, axis, start);
    SetAxis(max, axis, start + _size);
    handle->SetAnchors(min, max);
}

RectTransform* Scrollbar::Area() const {
    RectTransform* handle = _handle.Get();
    return handle ? handle->ParentRect() : nullptr;
}

float Scrollbar::HandleCentreOnAxis(RectTransform& area) const {
    const Rect h = _handle->GetRect();
    return AxisOf(area.CanvasToLocal(_handle->LocalToCanvas(h.Center())), AxisOf(_direction));
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    RectTransform* area = Area();
    if (!area || _handle->Contains(eventData.position))
        return;
    // A press beside the handle pages towards the pointer.
    const float pointer = AxisOf(area->CanvasToLocal(eventData.position), AxisOf(_direction));
    // A reversed direction flips the comparison, because its value grows towards lower
    // coordinates.
    const bool towardsEnd = (pointer > HandleCentreOnAxis(*area)) != IsReversed(_direction);
    const float page = _size > 0 ? _size : 0.1f;
    SetValue(_value + (towardsEnd ? page : -page));
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    _grabOffset = 0;
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    RectTransform* area = Area();
    if (!area)
        return;
    // Keeps the grabbed point under the pointer. After a press beside the handle the offset stays
    // 0, so the handle centres on the pointer.
    if (_handle->Contains(eventData.pressPosition))
        _grabOffset = AxisOf(area->CanvasToLocal(eventData.pressPosition), AxisOf(_direction)) -
                      HandleCentreOnAxis(*area);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    RectTransform* area = Area();
    if (!area)
        return;
    const Axis axis = AxisOf(_direction);
    const Rect r = area->GetRect();
    const float length = axis == Axis::Horizontal ? r.width : r.height;
    const float travel = length * (1 - _size);
    if (travel <= 0)
        return;
    const float centre = AxisOf(area->CanvasToLocal(eventData.position), axis) - _grabOffset;
    // In an area of 200 with size 0.2 the handle is 40 long and can travel 160; a centre 100 from
    // the start puts its start at 80, so t is 0.5.
    const float handleStart = centre - length * _size / 2 - (axis == Axis::Horizontal ? r.x : r.y);
    const float t = handleStart / travel;
    SetValue(IsReversed(_direction) ? 1 - t : t);
}

} // namespace engine::ui
