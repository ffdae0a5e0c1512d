#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 Rotate(Vec2 p, float degrees) {
    if (degrees == 0)
        return p;
    const float r = degrees * DEG2RAD;
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

} // namespace

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>())
        return *existing;
    return object.AddComponent<RectTransform>();
}

Vec2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Mul(_sizeDelta, Vec2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 value) {
    const Vec2 offset = value - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Mul(offset, Vec2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    const Vec2 offset = value - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Mul(offset, _pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const float span = AxisOf(ParentSize(), axis) * (AxisOf(_anchorMax, axis) - AxisOf(_anchorMin, axis));
    SetAxis(_sizeDelta, axis, size - span);
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsCanvasRoot() const {
    return !ParentRect() && GetGameObject().GetComponent<Canvas>();
}

Vec2 RectTransform::ParentSize() const {
    if (auto* parent = ParentRect())
        return parent->Size();
    return {0, 0};
}

Vec2 RectTransform::Size() const {
    if (!ParentRect())
        if (auto* canvas = GetGameObject().GetComponent<Canvas>())
            return canvas->Size();
    return Mul(ParentSize(), _anchorMax - _anchorMin) + _sizeDelta;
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
    const Rect parentRect = parent->GetRect();
    const Vec2 parentSize{parentRect.width, parentRect.height};
    const Vec2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return Vec2{parentRect.x, parentRect.y} + Mul(parentSize, anchor) + _anchoredPosition;
}

Vec2 RectTransform::LocalToParent(Vec2 local) const {
    if (IsCanvasRoot())
        return PivotInParent() + local; // a screen canvas is never turned or scaled
    const GameObject& self = GetGameObject();
    const Vec3 scale = self.LocalScale();
    return PivotInParent() + Rotate(Mul(local, Vec2{scale.x, scale.y}), self.LocalRotation());
}

Vec2 RectTransform::ParentToLocal(Vec2 parentPoint) const {
    const Vec2 relative = parentPoint - PivotInParent();
    if (IsCanvasRoot())
        return relative;
    const GameObject& self = GetGameObject();
    const Vec3 scale = self.LocalScale();
    const Vec2 unrotated = Rotate(relative, -self.LocalRotation());
    // A flattened element has no inverse: no point maps into it.
    if (scale.x == 0 || scale.y == 0)
        return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    return {unrotated.x / scale.x, unrotated.y / scale.y};
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
    Vec2 p = LocalToParent(local);
    for (RectTransform* parent = ParentRect(); parent; parent = parent->ParentRect())
        p = parent->LocalToParent(p);
    return p;
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    if (RectTransform* parent = ParentRect())
        return ParentToLocal(parent->CanvasToLocal(canvasPoint));
    return ParentToLocal(canvasPoint);
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    return {LocalToCanvas({r.x, r.y}), LocalToCanvas({r.x, r.YMax()}), LocalToCanvas({r.XMax(), r.YMax()}),
            LocalToCanvas({r.XMax(), r.y})};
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
    return GetRect().Contains(CanvasToLocal(canvasPoint));
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::GetRootCanvas() const {
    Canvas* root = nullptr;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>())
            root = c;
    return root;
}

} // namespace engine::ui
