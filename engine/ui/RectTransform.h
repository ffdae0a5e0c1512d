#pragma once
// The rectangle of a user-interface element, laid out inside its parent's rectangle.
//
// Coordinates are reference pixels of the element's canvas (1080 x 1920 for the game's portrait
// canvases), y up. The anchors are fractions of the parent's rectangle; the pivot is a fraction of the
// element's own rectangle; anchoredPosition is the pivot's offset from the anchor point (the anchors
// interpolated by the pivot); sizeDelta is how much larger the element is than the distance between its
// anchors. The object's local rotation (degrees about z) and local scale turn and scale the element
// about its pivot. The object's local position is not used for elements: the rectangle decides.
//
// A root canvas object (a Canvas with no parent element) covers the whole canvas: its rectangle is the
// canvas size with its lower-left corner at the origin, whatever its anchors say.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Axis.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class ILayoutElement;

class RectTransform : public Component {
public:
    // The object's rectangle, added when it has none yet.
    static RectTransform& Ensure(GameObject& object);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 value) { _anchorMin = value; }
    void SetAnchorMax(Vec2 value) { _anchorMax = value; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vec2 value) { _pivot = value; }
    void SetAnchoredPosition(Vec2 value) { _anchoredPosition = value; }
    void SetSizeDelta(Vec2 value) { _sizeDelta = value; }

    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to the
    // upper-right anchor: the usual way to give a stretched element its margins.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Anchors on the parent's corners with the given margins (positive values inset the element).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Makes the element `size` long along `axis` without moving its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // ---- computed geometry
    // The parent object's element, or null for a root element.
    RectTransform* ParentRect() const;
    Vec2 ParentSize() const;
    // Width and height of the element's own rectangle (before the object's scale).
    Vec2 Size() const;
    // The element's rectangle in its own local space, relative to its pivot.
    Rect GetRect() const;
    // The pivot's position in the parent's local space (relative to the parent's pivot; for a root
    // element, in canvas space).
    Vec2 PivotInParent() const;

    // Points between this element's local space (relative to its pivot) and canvas space.
    Vec2 LocalToCanvas(Vec2 local) const;
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    // Corners in canvas space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // The axis-aligned box around the corners in canvas space (the rectangle itself when unrotated).
    Rect GetWorldRect() const;
    // The canvas point lies on the element (rotation and scale taken into account).
    bool Contains(Vec2 canvasPoint) const;

    // The nearest canvas on this object or above; null outside any canvas.
    Canvas* GetCanvas() const;
    // The top-most canvas above (or on) this object; null outside any canvas.
    Canvas* GetRootCanvas() const;

    // The object's layout components (LayoutUtility), kept while its components stay the same.
    struct LayoutEntry {
        Handle<Component> component;
        ILayoutElement* element;
    };
    const std::vector<LayoutEntry>& LayoutEntries() const;

private:
    bool IsCanvasRoot() const;
    // Size and local-to-canvas mapping, computed in one walk from the canvas down.
    struct Placement;
    Placement Place() const;

    // The parent's element is looked up once per parent object (hot in layouts and ray casts).
    mutable const GameObject* _cachedParentObject = nullptr;
    mutable Handle<RectTransform> _cachedParentRect;
    mutable Handle<Canvas> _ownCanvas; // a root element's canvas, looked up until found
    mutable std::vector<LayoutEntry> _layoutEntries;
    mutable size_t _layoutComponentCount = static_cast<size_t>(-1);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
};

} // namespace engine::ui
