#pragma once
// What an element asks of the layout that places it: a minimum, a preferred and a flexible size per
// axis. Negative values mean "no opinion". When several components of one object answer, the one with
// the highest priority that has an opinion wins (a LayoutElement overrides a label's measured size).
#include "engine/ui/Axis.h"

namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
    // The three sizes of one axis at once; elements that compute them together override it.
    virtual void GetLayoutSizes(Axis axis, float& min, float& preferred, float& flexible) const {
        const bool h = axis == Axis::Horizontal;
        min = h ? MinWidth() : MinHeight();
        preferred = h ? PreferredWidth() : PreferredHeight();
        flexible = h ? FlexibleWidth() : FlexibleHeight();
    }
    // Layout groups skip an element one of whose components answers true.
    virtual bool IgnoreLayout() const { return false; }
};

} // namespace engine::ui
