/*
 * Computes the sizes of a group's children and places them, one axis per call. ChildSizes gives
 * what one child asks for, Totals combines those into the group's own request, and ArrangeAlong
 * turns both into rectangles. LateUpdate compares a signature of the layout inputs with the one
 * stored by MarkLaidOut and starts a rebuild when they differ. Widths should be arranged before
 * heights, since a wrapping label's preferred height follows from its current width.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Puts `child` at `position` (from the group's left or top edge) with `size` along `axis`, anchored
// to that edge.
void Place(RectTransform& child, Axis axis, float position, float size) {
    // Both components are read and written back, so the values of the other axis survive.
    Vec2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    Vec2 anchored = child.AnchoredPosition(), sizeDelta = child.SizeDelta();
    const Vec2 pivot = child.Pivot();
    if (axis == Axis::Horizontal) {
        anchorMin.x = anchorMax.x = 0;
        // The anchored position locates the pivot, not the edge: position 10, size 100 and pivot
        // 0.5 give 60.
        anchored.x = position + size * pivot.x;
        sizeDelta.x = size;
    } else {
        anchorMin.y = anchorMax.y = 1;
        // Positions count downwards from the top while y grows upwards, hence the signs: position
        // 10, size 20 and pivot 0.5 give -20.
        anchored.y = -position - size * (1 - pivot.y);
        sizeDelta.y = size;
    }
    child.SetAnchors(anchorMin, anchorMax);
    child.SetAnchoredPosition(anchored);
    child.SetSizeDelta(sizeDelta);
}

} // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const auto children = GetGameObject().Children();
    // Entries go by sibling index, so a reordered or replaced child fails the object test below
    // and is looked up again. A child without a rectangle is asked again on each call.
    _childRects.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i];
        auto& [object, cached] = _childRects[i];
        if (object != child || !cached) {
            object = child;
            auto* rect = child->GetComponent<RectTransform>();
            // A graphic not yet awoken (built inactive) may still lack its rectangle.
            if (!rect && child->GetComponent<Graphic>())
                rect = &RectTransform::Ensure(*child);
            cached = rect;
        }
        RectTransform* rect = cached.Get();
        if (rect && LayoutUtility::TakesPartInLayout(*rect))
            out.push_back(rect);
    }
    return out;
}

LayoutGroup::Sizes LayoutGroup::ChildSizes(const RectTransform& child, Axis axis) const {
    const bool control = axis == Axis::Horizontal ? _controlWidth : _controlHeight;
    const bool expand = axis == Axis::Horizontal ? _expandWidth : _expandHeight;
    Sizes s;
    if (control) {
        const LayoutSizes l = LayoutUtility::GetSizes(child, axis);
        s.min = l.min;
        s.preferred = l.preferred;
        s.flexible = l.flexible;
    } else {
        // An uncontrolled child asks for exactly its current size, so its minimum and preferred
        // size are equal.
        s.min = s.preferred = AxisOf(child.Size(), axis);
    }
    // Raises the flexible size to 1 but keeps a larger one. For an uncontrolled child this widens
    // only the cell it is aligned in, not the child.
    if (expand)
        s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutGroup::Sizes LayoutGroup::Totals(Axis axis) const {
    Sizes total;
    const auto children = LayoutChildren();
    for (const RectTransform* child : children) {
        const Sizes s = ChildSizes(*child, axis);
        // Along the main axis the children stand in a row and their sizes add up; across it they
        // overlap in range, so the largest decides.
        if (axis == _mainAxis) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // Three children with spacing 5 add 10. The count test also keeps the unsigned subtraction
    // from wrapping when there are no children.
    if (axis == _mainAxis && children.size() > 1) {
        const float gaps = _spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += PaddingTotal(axis);
    total.preferred += PaddingTotal(axis);
    return total;
}

float LayoutGroup::AlignmentFraction(Axis axis) const {
    return axis == Axis::Horizontal ? HorizontalFraction(_alignment) : VerticalFractionFromTop(_alignment);
}

void LayoutGroup::ArrangeAlong(Axis axis) {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    const float size = AxisOf(own->Size(), axis);
    const float inner = size - PaddingTotal(axis);
    const bool control = axis == Axis::Horizontal ? _controlWidth : _controlHeight;
    const float align = AlignmentFraction(axis);
    const auto children = LayoutChildren();

    if (axis != _mainAxis) {
        for (RectTransform* child : children) {
            const Sizes s = ChildSizes(*child, axis);
            // The inner max keeps the upper bound of the clamp from falling below the lower one.
            // With minimum 20 and preferred 60, an inner size of 100 gives 60, 40 gives 40, and 10
            // gives 20, which overflows the group.
            const float wanted = s.flexible > 0 ? std::max(inner, s.min)
                                                : std::clamp(inner, s.min, std::max(s.min, s.preferred));
            const float start = PaddingStart(axis) + (inner - wanted) * align;
            const float childSize = control ? wanted : AxisOf(child->Size(), axis);
            // For a controlled child the second term is zero. An uncontrolled one keeps its size
            // and is aligned within the wanted space.
            Place(*child, axis, start + (wanted - childSize) * align, childSize);
        }
        return;
    }

    const Sizes total = Totals(axis);
    float position = PaddingStart(axis);
    float perFlexible = 0;
    // The totals already contain padding and gaps, so they are compared with the full size, not
    // the inner one.
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // A surplus of 90 over flexible sizes 1 and 2 hands out 30 and 60. Without flexible
        // children the starting position moves instead.
        if (total.flexible > 0)
            perFlexible = surplus / total.flexible;
        else
            position += surplus * align;
    }
    // Between the minimum and the preferred totals, every child grows by the same share.
    const float share =
        total.preferred > total.min ? Clamp01((size - total.min) / (total.preferred - total.min)) : 1.0f;
    for (RectTransform* child : children) {
        const Sizes s = ChildSizes(*child, axis);
        // With totals of 100 minimum and 200 preferred, a size of 150 gives a share of 0.5, so a
        // child asking for 20 to 60 gets 40. Below the minimum total the share stays 0 and the row
        // overflows. The flexible part is nonzero only with a surplus, when the share is already
        // 1.
        const float cell = Lerp(s.min, s.preferred, share) + s.flexible * perFlexible;
        if (control) {
            Place(*child, axis, position, cell);
        } else {
            const float own = AxisOf(child->Size(), axis);
            Place(*child, axis, position + (cell - own) * align, own);
        }
        // Advances by the cell rather than the child's own size, so uncontrolled children keep the
        // space reserved for them.
        position += cell + _spacing;
    }
}

std::vector<double> LayoutGroup::Signature() const {
    std::vector<double> sig;
    auto* own = GetGameObject().GetComponent<RectTransform>();
    // An empty signature equals the initial stored one, so a group that never had a rectangle
    // requests no rebuild.
    if (!own)
        return sig;
    const Vec2 size = own->Size();
    sig.push_back(size.x);
    sig.push_back(size.y);
    for (const RectTransform* child : LayoutChildren()) {
        // The id makes swapping two children of equal size count as a change.
        sig.push_back(static_cast<double>(child->GetGameObject().Id()));
        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            // Uses the same sizes as the arrangement, so resizing a child counts on an axis the
            // group does not control.
            const Sizes s = ChildSizes(*child, axis);
            sig.push_back(s.min);
            sig.push_back(s.preferred);
            sig.push_back(s.flexible);
        }
    }
    return sig;
}

void LayoutGroup::LateUpdate() {
    auto sig = Signature();
    if (sig == _lastSignature)
        return;
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    // Starts from the layout root rather than this group, because a parent group's arrangement
    // depends on the sizes reported here. The new signature is not stored here; that is left to
    // MarkLaidOut, as the rebuild itself can change the sizes it holds.
    LayoutRebuilder::ForceRebuildLayoutImmediate(LayoutRebuilder::LayoutRoot(*own));
}

} // namespace engine::ui
