#pragma once
// The sizes an element asks for, combined from its enabled ILayoutElement components: per value, the
// highest priority component that has an opinion wins (ties: the larger value); 0 without any. The
// preferred size is never below the minimum.
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutUtility {
public:
    LayoutUtility() = delete;

    // The three sizes at once (one pass over the components).
    static LayoutSizes GetSizes(const RectTransform& rect, Axis axis);

    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    // The element takes part in its parent's layout: active, and no enabled LayoutElement ignoring it.
    static bool TakesPartInLayout(const RectTransform& rect);
};

} // namespace engine::ui
