#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, the mouse wheel, code or its
// scroll bars. Normalized position (0, 0) shows the content's lower-left corner, (1, 1) its upper-right
// one, so a vertical list scrolled to the top reads 1. A content smaller than the viewport on an axis
// counts as viewport-sized there, placed by its pivot.
//
// Movement: Unrestricted lets the content go anywhere; Clamped keeps it covering the viewport;
// Elastic lets a drag pull it past the edges with growing resistance and springs it back over
// `elasticity` seconds. With inertia the content glides on after a drag, its velocity multiplied by
// the deceleration rate every second. All motion runs on unscaled time in LateUpdate, which also
// raises OnValueChanged (with the normalized position) and updates the scroll bars whenever the content
// moved. The viewport usually carries a RectMask; the content is expected to be a child of the viewport
// without rotation or scale.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Scrollbar;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Event<Vec2> OnValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    float DecelerationRate() const { return _decelerationRate; }
    // Fraction of the velocity kept after one second, in [0, 1].
    void SetDecelerationRate(float rate) { _decelerationRate = Clamp01(rate); }
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    // Reference pixels per second of the content.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(Axis::Horizontal); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(Axis::Horizontal, value); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(Axis::Vertical); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(Axis::Vertical, value); }

    // The bars follow the position and set it when dragged. Null removes a bar.
    Scrollbar* HorizontalScrollbar() const { return _horizontalBar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return _verticalBar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    // The content's bounds and the viewport's, both in the viewport's local space (content bounds
    // already grown to the viewport where the content is smaller).
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool AxisEnabled(Axis axis) const { return axis == Axis::Horizontal ? _horizontal : _vertical; }
    float NormalizedOnAxis(Axis axis) const;
    void SetNormalizedOnAxis(Axis axis, float value);
    // How far the content must move to stop leaving a gap in the viewport after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    void UpdateScrollbars();
    void BindBar(Handle<Scrollbar>& slot, Subscription& subscription, Scrollbar* bar, Axis axis);

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;

    Vec2 _velocity{};
    bool _dragging = false;
    Vec2 _pointerStart{};
    Vec2 _contentStart{};
    Vec2 _previousPosition{};
    Rect _previousBounds{};
    bool _hasPrevious = false;

    Handle<Scrollbar> _horizontalBar;
    Handle<Scrollbar> _verticalBar;
    Subscription _horizontalBarChanged;
    Subscription _verticalBarChanged;
};

} // namespace engine::ui
