/*
 * Works out an element's minimum, preferred and flexible size along one axis from the layout
 * entries its RectTransform keeps. Each enabled entry reports three values under one priority, and
 * three separate picks choose among them, so the minimum may come from one component and the
 * preferred size from another. The single-size getters run the whole pass too, so a caller that
 * needs several values should use GetSizes.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Keeps the value of the highest-priority opinion (ties: the larger value).
struct Pick {
    float value = 0;
    int priority = 0;
    bool found = false;
    void Offer(float v, int p) {
        // A negative value means no opinion and is dropped whatever its priority; zero is a real
        // opinion.
        if (v < 0)
            return;
        // `found` lets the first opinion in even at a negative priority. Offers of 50 and 80 at
        // priority 0, then 20 at priority 1, leave 50, 80 and finally 20.
        if (!found || p > priority) {
            value = v;
            priority = p;
            found = true;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};

} // namespace

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect, Axis axis) {
    Pick min, preferred, flexible;
    for (const RectTransform::LayoutEntry& entry : rect.LayoutEntries()) {
        const Component* component = entry.component.Get();
        if (!component || !component->Enabled())
            continue;
        const ILayoutElement* element = entry.element;
        const int priority = element->LayoutPriority();
        float mn = -1, pref = -1, flex = -1;
        element->GetLayoutSizes(axis, mn, pref, flex);
        min.Offer(mn, priority);
        preferred.Offer(pref, priority);
        flexible.Offer(flex, priority);
    }
    return {min.value, std::max(preferred.value, min.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return GetSizes(rect, axis).min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    return GetSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return GetSizes(rect, axis).flexible;
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rect) {
    if (!rect.GetGameObject().ActiveSelf())
        return false;
    for (const RectTransform::LayoutEntry& entry : rect.LayoutEntries()) {
        const Component* component = entry.component.Get();
        if (component && component->Enabled() && entry.element->IgnoreLayout())
            return false;
    }
    return true;
}

} // namespace engine::ui
