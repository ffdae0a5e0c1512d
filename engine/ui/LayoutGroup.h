#pragma once
// Places the children of an element one after another along a main axis: top to bottom for a
// vertical group, left to right for a horizontal one, inside the padding and with `spacing` between
// them. Children that take part (active, not ignoring layout) are placed; others are left alone.
//
// On each axis a child gets a size: when the group controls that size, the child's layout sizes
// (LayoutUtility: minimum, preferred, flexible; force-expand makes every child at least 1 flexible);
// otherwise the child keeps its current size. Along the main axis the space between the minimum and
// preferred totals is shared proportionally, and space left beyond the preferred total goes to
// flexible children, or, when none is flexible, moves the whole row by the child alignment. Across the
// main axis each child fills the inner size when flexible, else takes its preferred size (never less
// than its minimum), aligned by the child alignment. Placed children are anchored to the group's
// top-left corner.
//
// The group reports its own minimum, preferred and flexible sizes (for a ContentSizeFitter or a parent
// group), and rebuilds its layout tree in LateUpdate whenever a layout input changed (a child shown,
// hidden, added or resized; its own size); LayoutRebuilder rebuilds at once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component, public ILayoutElement {
public:
    Axis MainAxis() const { return _mainAxis; }
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    TextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool ChildControlWidth() const { return _controlWidth; }
    bool ChildControlHeight() const { return _controlHeight; }
    void SetChildControlSize(bool width, bool height) {
        _controlWidth = width;
        _controlHeight = height;
    }
    bool ChildForceExpandWidth() const { return _expandWidth; }
    bool ChildForceExpandHeight() const { return _expandHeight; }
    void SetChildForceExpand(bool width, bool height) {
        _expandWidth = width;
        _expandHeight = height;
    }

    // The children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Sizes and places the children along `axis` for the group's current size.
    void ArrangeAlong(Axis axis);
    // Notes the layout inputs as laid out (LayoutRebuilder calls it after a rebuild), so LateUpdate
    // rebuilds only when they change.
    void MarkLaidOut() { _lastSignature = Signature(); }

    float MinWidth() const override { return Totals(Axis::Horizontal).min; }
    float PreferredWidth() const override { return Totals(Axis::Horizontal).preferred; }
    float FlexibleWidth() const override { return Totals(Axis::Horizontal).flexible; }
    float MinHeight() const override { return Totals(Axis::Vertical).min; }
    float PreferredHeight() const override { return Totals(Axis::Vertical).preferred; }
    float FlexibleHeight() const override { return Totals(Axis::Vertical).flexible; }
    void GetLayoutSizes(Axis axis, float& min, float& preferred, float& flexible) const override {
        const Sizes t = Totals(axis);
        min = t.min;
        preferred = t.preferred;
        flexible = t.flexible;
    }

protected:
    explicit LayoutGroup(Axis mainAxis) : _mainAxis(mainAxis) {}
    void LateUpdate() override;

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(const RectTransform& child, Axis axis) const;
    Sizes Totals(Axis axis) const;
    float PaddingStart(Axis axis) const { return axis == Axis::Horizontal ? _padding.left : _padding.top; }
    float PaddingTotal(Axis axis) const {
        return axis == Axis::Horizontal ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    }
    float AlignmentFraction(Axis axis) const;
    std::vector<double> Signature() const;

    Axis _mainAxis;
    Padding _padding;
    float _spacing = 0;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _controlWidth = true;
    bool _controlHeight = true;
    bool _expandWidth = true;
    bool _expandHeight = true;
    std::vector<double> _lastSignature;
    // Each child object's element, looked up once.
    mutable std::vector<std::pair<const GameObject*, Handle<RectTransform>>> _childRects;
};

} // namespace engine::ui
