/*
 * Moves a content rectangle within a viewport and keeps two scroll bars in step with it. Drag,
 * wheel and bar events write the content's anchored position at once; LateUpdate then adds gliding
 * and spring-back, measures the drag's speed and compares the result with the last frame to decide
 * whether to raise OnValueChanged. CalculateOffset is the shared edge test: it takes a planned
 * move and returns the correction that closes a gap.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

float Min(const Rect& r, Axis a) {
    return a == Axis::Horizontal ? r.x : r.y;
}
float Max(const Rect& r, Axis a) {
    return a == Axis::Horizontal ? r.XMax() : r.YMax();
}
float Length(const Rect& r, Axis a) {
    return a == Axis::Horizontal ? r.width : r.height;
}

// Resistance of an elastic edge: the further the content is pulled past it, the less it follows,
// never beyond one viewport length.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    // With a view of 200, a pull of 100 gives 1 - 1 / 1.275 = 0.216, so the content follows by
    // about 43; a pull of 1000 gives about 147.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) with a polynomial. It stays between 0 and 1 for x >= 0, so a long frame
    // cannot make the spring blow up.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((target - current > 0) == (result > target)) { // never overshoot
        result = target;
        velocity = 0;
    }
    return result;
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    if (auto* v = _viewport.Get())
        return v;
    return GetGameObject().GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* view = Viewport();
    return view ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view)
        return {};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Vec2& corner : content->GetWorldCorners()) {
        const Vec2 p = view->CanvasToLocal(corner);
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    Rect bounds{minX, minY, maxX - minX, maxY - minY};
    // Smaller than the view: count as view-sized, grown about the content's pivot.
    const Rect vb = ViewBounds();
    // A content 100 tall in a view 300 tall with pivot y 1 gets its lower edge moved down by 200
    // while its upper edge stays put. CalculateOffset relies on the content never being shorter
    // than the view.
    const Vec2 pivot = content->Pivot();
    if (bounds.width < vb.width) {
        bounds.x -= (vb.width - bounds.width) * pivot.x;
        bounds.width = vb.width;
    }
    if (bounds.height < vb.height) {
        bounds.y -= (vb.height - bounds.height) * pivot.y;
        bounds.height = vb.height;
    }
    return bounds;
}

float ScrollRect::NormalizedOnAxis(Axis axis) const {
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    const float hidden = Length(content, axis) - Length(view, axis);
    // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
    // Otherwise a content of 400 starting 150 before a view of 100 gives 150 / 300 = 0.5.
    if (hidden <= 1e-4f)
        return Min(view, axis) > Min(content, axis) + 1e-4f ? 1.0f : 0.0f;
    return (Min(view, axis) - Min(content, axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(Axis axis, float value) {
    RectTransform* content = _content.Get();
    if (!content || std::isnan(value))
        return;
    const Rect bounds = ContentBounds();
    const Rect view = ViewBounds();
    const float hidden = Length(bounds, axis) - Length(view, axis);
    // Inverts NormalizedOnAxis: with 300 hidden, a value of 1 starts the content 300 before the
    // view. The value is not clamped, so 1.2 leaves a gap that LateUpdate handles by movement
    // type.
    const float wantedMin = Min(view, axis) - value * hidden;
    const float delta = wantedMin - Min(bounds, axis);
    if (std::fabs(delta) < 1e-4f)
        return;
    Vec2 position = content->AnchoredPosition();
    SetAxis(position, axis, AxisOf(position, axis) + delta);
    content->SetAnchoredPosition(position);
    UpdateScrollbars();
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedOnAxis(Axis::Horizontal, value.x);
    SetNormalizedOnAxis(Axis::Vertical, value.y);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (_movementType == MovementType::Unrestricted)
        return offset;
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        if (!AxisEnabled(axis))
            continue;
        const float min = Min(content, axis) + AxisOf(delta, axis);
        const float max = Max(content, axis) + AxisOf(delta, axis);
        // At most one side can have a gap, as the content is at least as long as the view. With
        // the view at 0..100, content that would land at 20..320 gets an offset of -20.
        if (min > Min(view, axis))
            SetAxis(offset, axis, Min(view, axis) - min);
        else if (max < Max(view, axis))
            SetAxis(offset, axis, Max(view, axis) - max);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* content = _content.Get();
    if (!content)
        return;
    Vec2 current = content->AnchoredPosition();
    if (_horizontal)
        current.x = position.x;
    if (_vertical)
        current.y = position.y;
    content->SetAnchoredPosition(current);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled())
        return;
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view)
        return;
    // OnDrag works from the total pointer travel since these two points. Adding up single moves
    // would start from the already resisted position and compound the elastic resistance with
    // every event.
    _pointerStart = view->CanvasToLocal(eventData.position);
    _contentStart = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled())
        return;
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view)
        return;
    const Vec2 pointer = view->CanvasToLocal(eventData.position);
    Vec2 position = _contentStart + (pointer - _pointerStart);
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The offset has just put the content at the edge; this gives back part of the pull. Content
    // dragged 100 too far right in a view of 200 has offset -100 and ends about 43 past the edge.
    if (_movementType == MovementType::Elastic) {
        const Rect vb = ViewBounds();
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, vb.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, vb.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!content || !IsActiveAndEnabled())
        return;
    // The wheel moves the view: up (y > 0) shows what is above, so the content goes down.
    Vec2 delta = eventData.scrollDelta;
    delta.y = -delta.y;
    // A one-axis view takes the stronger wheel direction, so a plain vertical wheel also moves a
    // horizontal list: (0, 1) is flipped to (0, -1) and becomes (-1, 0), moving the content left.
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    } else if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->AnchoredPosition() + delta * _scrollSensitivity;
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnEnable() {
    // The next LateUpdate takes a fresh baseline: it updates the bars but raises no event and
    // measures no speed against an outdated position.
    _hasPrevious = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content)
        return;
    const float dt = GetWorld().GetClock().unscaledDeltaTime;
    const Vec2 offset = CalculateOffset({});
    // An offset alone is enough to enter, so content at rest that a resize or code left short of
    // an edge is still pulled back.
    if (!_dragging && dt > 0 && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = content->AnchoredPosition();
        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            float speed = AxisOf(_velocity, axis);
            if (!AxisEnabled(axis)) {
                speed = 0;
            } else if (_movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                const float p = AxisOf(position, axis);
                // The target is the position that closes the gap. Speed is passed by reference, so
                // the spring takes over the velocity of the drag or glide.
                SetAxis(position, axis, SmoothDamp(p, p + AxisOf(offset, axis), speed, _elasticity, dt));
                if (std::fabs(speed) < 1)
                    speed = 0;
            } else if (_inertia) {
                // The exponent makes the slowdown independent of the frame rate: at 0.135, half a
                // second takes 1000 to about 367 in one frame or in thirty.
                speed *= std::pow(_decelerationRate, dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                SetAxis(position, axis, AxisOf(position, axis) + speed * dt);
            } else {
                speed = 0;
            }
            SetAxis(_velocity, axis, speed);
        }
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    // Must run before _previousPosition is overwritten below. The blend evens out jerky drags: a
    // frame of 0.02 s takes a fifth of the measured speed, one of 0.1 s or more takes all of it.
    if (_dragging && _inertia && dt > 0 && _hasPrevious) {
        const Vec2 measured = (content->AnchoredPosition() - _previousPosition) / dt;
        _velocity = Vec2::Lerp(_velocity, measured, std::min(1.0f, dt * 10));
    }
    const Rect bounds = ContentBounds();
    // Bounds are compared too, because resizing the content can change the normalized position
    // while the anchored position stays the same.
    if (!_hasPrevious || content->AnchoredPosition() != _previousPosition || bounds != _previousBounds) {
        UpdateScrollbars();
        if (_hasPrevious)
            OnValueChanged.Invoke(NormalizedPosition());
        _previousPosition = content->AnchoredPosition();
        _previousBounds = bounds;
        _hasPrevious = true;
    }
}

void ScrollRect::UpdateScrollbars() {
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    const Vec2 offset = CalculateOffset({});
    auto update = [&](Scrollbar* bar, Axis axis) {
        if (!bar)
            return;
        const float length = Length(content, axis);
        // A view of 100 over content of 400 gives 0.25; pulled 20 past an edge, the handle shrinks
        // to 80 / 400 = 0.2.
        bar->SetSize(length > 0 ? Clamp01((Length(view, axis) - std::fabs(AxisOf(offset, axis))) / length)
                                : 1.0f);
        // Must stay silent: a notifying call would return through BindBar's handler and move the
        // content to the bar's clamped or snapped value.
        bar->SetValueWithoutNotify(NormalizedOnAxis(axis));
    };
    update(_horizontalBar.Get(), Axis::Horizontal);
    update(_verticalBar.Get(), Axis::Vertical);
}

void ScrollRect::BindBar(Handle<Scrollbar>& slot, Subscription& subscription, Scrollbar* bar, Axis axis) {
    subscription.Reset();
    slot = bar;
    if (!bar)
        return;
    subscription =
        bar->OnValueChanged.Subscribe([this, axis](float value) { SetNormalizedOnAxis(axis, value); });
    UpdateScrollbars();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    BindBar(_horizontalBar, _horizontalBarChanged, bar, Axis::Horizontal);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    BindBar(_verticalBar, _verticalBarChanged, bar, Axis::Vertical);
}

} // namespace engine::ui
