/*
 * Turns anchors, pivot, offset and size into rectangles and point mappings in canvas space.
 * Placement is computed on demand by recursion through the parent elements: each level takes its
 * parent's size and mapping, derives its own and chains the two, so the setters only store values.
 * Size queries take a shorter path that leaves out rotation and scale. The parent's element, a
 * root's canvas and the layout entries are cached in mutable fields, so const methods may write to
 * the object.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This translation passes through the outer linear part before the outer translation is added:
    // a move by 10 followed by a scale of 2 gives tx = 20.
    Affine Then(const Affine& outer) const { // outer after this
        return {outer.a * a + outer.c * b,
                outer.b * a + outer.d * b,
                outer.a * c + outer.c * d,
                outer.b * c + outer.d * d,
                outer.a * tx + outer.c * ty + outer.tx,
                outer.b * tx + outer.d * ty + outer.ty};
    }
    // A flattened element has no inverse: every point maps to NaN, so nothing is inside it.
    Affine Inverse() const {
        const float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part: scale 2 with tx = 10 gives
        // ia = 0.5 and a new tx of -5, so 10 maps back to 0.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Scales first, then turns, then moves; any other order would skew or shift an element with
    // uneven scale.
    static Affine Local(Vec2 translation, float degrees, Vec2 scale) {
        float cs = 1, sn = 0;
        if (degrees != 0) {
            const float r = degrees * DEG2RAD;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
    }
};

} // namespace

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>())
        return *existing;
    return object.AddComponent<RectTransform>();
}

// With width 100, pivot 0.5 and position 10, the left offset is 10 - 50 = -40 and the right one 10
// + 50 = 60.
Vec2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Mul(_sizeDelta, Vec2{1, 1} - _pivot);
}

// Moves the lower-left corner and keeps the upper-right one. With width 100, pivot 0.5 and
// position 0, a value of -30 is an offset of 20: the width becomes 80 and the position 10, so the
// right offset is still 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    const Vec2 offset = value - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Mul(offset, Vec2{1, 1} - _pivot);
}

// The mirror case: the position moves by the pivot's share of the growth, which keeps OffsetMin as
// it was.
void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 offset = value - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Mul(offset, _pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    // Each setter leaves the other corner alone, so both margins hold. Left 10 and right 20 give a
    // sizeDelta.x of -30, which is 70 wide in a parent of 100.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // The part of the size that the anchors already supply. In a parent 300 wide with anchors 0
    // and 1, asking for 200 stores -100; if the parent is resized later, the element's size
    // changes with it.
    const float span = AxisOf(ParentSize(), axis) * (AxisOf(_anchorMax, axis) - AxisOf(_anchorMin, axis));
    SetAxis(_sizeDelta, axis, size - span);
}

// The size is before scale; the scale is part of toCanvas, so corners must be built from the plain
// size or it would count twice.
struct RectTransform::Placement {
    Vec2 size;
    Affine toCanvas;
};

RectTransform* RectTransform::ParentRect() const {
    const GameObject* parent = GetGameObject().Parent();
    if (!parent)
        return nullptr;
    // A parent without an element leaves the handle empty, so it is looked up again on each call
    // and an element added later is found. Such a parent also ends the chain: this element then
    // counts as a root.
    if (parent != _cachedParentObject || !_cachedParentRect) {
        _cachedParentObject = parent;
        _cachedParentRect = parent->GetComponent<RectTransform>();
    }
    return _cachedParentRect.Get();
}

bool RectTransform::IsCanvasRoot() const {
    return !ParentRect() && GetGameObject().GetComponent<Canvas>();
}

RectTransform::Placement RectTransform::Place() const {
    const GameObject& self = GetGameObject();
    const Vec3 scale = self.LocalScale();
    RectTransform* parent = ParentRect();
    if (!parent) {
        if (!_ownCanvas)
            _ownCanvas = self.GetComponent<Canvas>();
        if (auto* canvas = _ownCanvas.Get()) {
            // A screen canvas is never turned or scaled: its lower-left corner is the origin.
            const Vec2 size = canvas->Size();
            // Placing the pivot at size * pivot puts the lower-left corner at (0, 0).
            return {size, Affine::Local(Mul(size, _pivot), 0, {1, 1})};
        }
        // With no parent rectangle the anchors have nothing to refer to, so the position is used
        // directly.
        return {_sizeDelta, Affine::Local(_anchoredPosition, self.LocalRotation(), {scale.x, scale.y})};
    }
    const Placement up = parent->Place();
    const Vec2 size = Mul(up.size, _anchorMax - _anchorMin) + _sizeDelta;
    const Vec2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    // Subtracting the parent's pivot gives a point relative to that pivot, which is what
    // up.toCanvas expects. Parent width 200 with pivot 0.5, anchor 0 and position 30 give 200 * (0
    // - 0.5) + 30 = -70.
    const Vec2 pivotInParent = Mul(up.size, anchor - parent->_pivot) + _anchoredPosition;
    const Affine local = Affine::Local(pivotInParent, self.LocalRotation(), {scale.x, scale.y});
    return {size, local.Then(up.toCanvas)};
}

Vec2 RectTransform::ParentSize() const {
    if (auto* parent = ParentRect())
        return parent->Size();
    return {0, 0};
}

Vec2 RectTransform::Size() const {
    // Sizes depend only on the parents' sizes: no need for the full placement.
    RectTransform* parent = ParentRect();
    if (!parent) {
        if (!_ownCanvas)
            _ownCanvas = GetGameObject().GetComponent<Canvas>();
        if (auto* canvas = _ownCanvas.Get())
            return canvas->Size();
        return _sizeDelta;
    }
    // Must stay the same formula as in Place, or layout and hit tests would disagree on the size.
    return Mul(parent->Size(), _anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::PivotInParent() const {
    RectTransform* parent = ParentRect();
    if (!parent) {
        if (IsCanvasRoot())
            return Mul(Size(), _pivot);
        return _anchoredPosition;
    }
    const Vec2 parentSize = parent->Size();
    const Vec2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return Mul(parentSize, anchor - parent->_pivot) + _anchoredPosition;
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
    return Place().toCanvas.Apply(local);
}

// On a flattened element both coordinates come out as NaN.
Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    return Place().toCanvas.Inverse().Apply(canvasPoint);
}

// The corner names refer to the element's own space: after a half turn, the first corner is at the
// upper right on the canvas.
std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Placement p = Place();
    const Rect r{-_pivot.x * p.size.x, -_pivot.y * p.size.y, p.size.x, p.size.y};
    return {p.toCanvas.Apply({r.x, r.y}), p.toCanvas.Apply({r.x, r.YMax()}),
            p.toCanvas.Apply({r.XMax(), r.YMax()}), p.toCanvas.Apply({r.XMax(), r.y})};
}

Rect RectTransform::GetWorldRect() const {
    const auto corners = GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::Contains(Vec2 canvasPoint) const {
    const Placement p = Place();
    const Rect r{-_pivot.x * p.size.x, -_pivot.y * p.size.y, p.size.x, p.size.y};
    // The point is taken into local space, so the test against the unscaled, upright rectangle
    // also holds for turned elements.
    return r.Contains(p.toCanvas.Inverse().Apply(canvasPoint));
}

// The reference is to the cached list, which a later call may clear and refill, so do not keep it
// while components change.
const std::vector<RectTransform::LayoutEntry>& RectTransform::LayoutEntries() const {
    const GameObject& self = GetGameObject();
    bool valid = _layoutComponentCount == self.ComponentCount();
    for (const LayoutEntry& e : _layoutEntries)
        valid = valid && e.component;
    if (!valid) {
        _layoutEntries.clear();
        // The handle guards the raw interface pointer beside it: check the handle before using
        // `element`, as LayoutUtility does.
        for (ILayoutElement* element : self.GetComponents<ILayoutElement>())
            _layoutEntries.push_back({Handle<Component>(dynamic_cast<Component*>(element)), element});
        _layoutComponentCount = self.ComponentCount();
    }
    return _layoutEntries;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

// Does not stop at the first canvas: each one found higher up replaces the last.
Canvas* RectTransform::GetRootCanvas() const {
    Canvas* root = nullptr;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>())
            root = c;
    return root;
}

} // namespace engine::ui
