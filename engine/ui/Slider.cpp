/*
 * Keeps a number within two bounds, mirrors it in the anchors of a fill and a handle, and turns
 * pointer positions back into values. Value changes end in Set, which clamps, stores, redraws and
 * only then tells listeners. Pointer input goes through DragTo, which converts a canvas point to a
 * fraction of the drag area and hands it to SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Anchors `rect` across its parent on the other axis and from `from` to `to` on `axis`.
void AnchorSpan(RectTransform& rect, Axis axis, float from, float to) {
    Vec2 min{0, 0}, max{1, 1};
    SetAxis(min, axis, from);
    SetAxis(max, axis, to);
    rect.SetAnchors(min, max);
}

} // namespace

// The bounds are sorted first because std::clamp needs lo <= hi, so a range with _min above _max
// still works. NaN would pass through std::clamp, so it becomes the lower bound.
float Slider::Clamp(float value) const {
    const float lo = std::min(_min, _max), hi = std::max(_min, _max);
    if (std::isnan(value))
        value = lo;
    value = std::clamp(value, lo, hi);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetMinValue(float value) {
    _min = _wholeNumbers ? std::round(value) : value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _max = _wholeNumbers ? std::round(value) : value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

// Listeners run last, when Value() and the visuals already agree; an unchanged value is redrawn
// but not announced.
void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    const bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    if (changed && notify)
        OnValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (_max == _min)
        return 0;
    return Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Lerp(_min, _max, Clamp01(fraction)));
}

void Slider::SetDirection(SlideDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handle = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const Axis axis = AxisOf(_direction);
    const float n = NormalizedValue();
    const bool reversed = IsReversed(_direction);
    // With n = 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75.
    if (auto* fill = _fill.Get()) {
        if (reversed)
            AnchorSpan(*fill, axis, 1 - n, 1);
        else
            AnchorSpan(*fill, axis, 0, n);
    }
    if (auto* handle = _handle.Get()) {
        const float at = reversed ? 1 - n : n;
        AnchorSpan(*handle, axis, at, at);
    }
}

// Tries the handle's parent, then the fill's parent, then the slider's own rectangle; null when
// there is none of these.
RectTransform* Slider::DragArea() const {
    for (RectTransform* r : {_handle.Get(), _fill.Get()})
        if (r)
            if (auto* area = r->ParentRect())
                return area;
    return GetGameObject().GetComponent<RectTransform>();
}

void Slider::DragTo(Vec2 canvasPoint) {
    RectTransform* area = DragArea();
    if (!area)
        return;
    const Axis axis = AxisOf(_direction);
    const Rect r = area->GetRect();
    const float length = axis == Axis::Horizontal ? r.width : r.height;
    if (length <= 0)
        return;
    const Vec2 local = area->CanvasToLocal(canvasPoint) - _grabOffset;
    // With an area starting at -100 and 200 wide, a local x of 50 gives 0.75; RightToLeft then
    // turns it into 0.25.
    float t = (AxisOf(local, axis) - (axis == Axis::Horizontal ? r.x : r.y)) / length;
    t = Clamp01(t);
    SetNormalizedValue(IsReversed(_direction) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    // Cleared on each accepted press, so a drag that began on the track carries no offset from an
    // earlier handle grab.
    _grabOffset = {};
    RectTransform* handle = _handle.Get();
    RectTransform* area = DragArea();
    if (handle && area && handle->Contains(eventData.position)) {
        const Rect h = handle->GetRect();
        const Vec2 centre = area->CanvasToLocal(handle->LocalToCanvas(h.Center()));
        _grabOffset = area->CanvasToLocal(eventData.position) - centre;
    } else {
        DragTo(eventData.position); // a press on the track jumps there
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    DragTo(eventData.position);
}

} // namespace engine::ui
