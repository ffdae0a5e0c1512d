#pragma once
// Base of everything drawn in the user interface (images, labels). Holds the colour, the tint that a
// selectable's colour transition applies on top of it, and whether the element catches pointer rays.
// What a renderer draws is EffectiveColor(): colour x tint, alpha also times the control groups' alpha,
// clipped to ClipRect() when a RectMask is above.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Set by colour transitions (Button, Toggle...); white by default.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The element's rectangle (added to the object when missing).
    RectTransform& GetRectTransform() const;

    Color EffectiveColor() const;
    // The visible area in canvas space when a RectMask clips this element.
    std::optional<Rect> ClipRect() const;
    // Catches a pointer ray at `canvasPoint`: active and enabled, a raycast target, inside its rectangle
    // and inside any clipping mask. Control groups are the event system's business (they can make a
    // whole subtree transparent to input).
    virtual bool IsRaycastHit(Vec2 canvasPoint) const;

protected:
    // Gives the object its rectangle now, so layouts and ray casts see the element.
    void Awake() override;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
    mutable Handle<RectTransform> _rect;
};

} // namespace engine::ui
