/*
 * Computes what a drawn element shows and where it catches rays, combining its own colour and
 * rectangle with the control groups and masks above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Graphic::GetRectTransform() const {
    // Looked up on first use and kept in a handle; a handle that has gone empty is filled again.
    if (!_rect)
        _rect = &RectTransform::Ensure(GetGameObject());
    return *_rect;
}

void Graphic::Awake() {
    GetRectTransform();
}

Color Graphic::EffectiveColor() const {
    Color c = _color * _tint;
    c.a *= ControlGroup::EffectiveAlpha(GetGameObject());
    return c;
}

std::optional<Rect> Graphic::ClipRect() const {
    return RectMask::ClipRectFor(GetGameObject());
}

bool Graphic::IsRaycastHit(Vec2 canvasPoint) const {
    if (!_raycastTarget || !IsActiveAndEnabled())
        return false;
    if (!GetRectTransform().Contains(canvasPoint))
        return false;
    const auto clip = ClipRect();
    return !clip || clip->Contains(canvasPoint);
}

} // namespace engine::ui
