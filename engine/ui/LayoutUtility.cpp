#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

#include <algorithm>

namespace engine::ui {

namespace {

template <class Get> float Combine(const RectTransform& rect, Get get) {
    float best = -1;
    int bestPriority = 0;
    bool found = false;
    for (ILayoutElement* element : rect.GetGameObject().GetComponents<ILayoutElement>()) {
        auto* component = dynamic_cast<Component*>(element);
        if (component && !component->Enabled())
            continue;
        const float value = get(*element);
        if (value < 0)
            continue;
        const int priority = element->LayoutPriority();
        if (!found || priority > bestPriority) {
            best = value;
            bestPriority = priority;
            found = true;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return found ? best : 0;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return Combine(rect, [axis](const ILayoutElement& e) {
        return axis == Axis::Horizontal ? e.MinWidth() : e.MinHeight();
    });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    const float preferred = Combine(rect, [axis](const ILayoutElement& e) {
        return axis == Axis::Horizontal ? e.PreferredWidth() : e.PreferredHeight();
    });
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return Combine(rect, [axis](const ILayoutElement& e) {
        return axis == Axis::Horizontal ? e.FlexibleWidth() : e.FlexibleHeight();
    });
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    if (!object.ActiveSelf())
        return false;
    for (LayoutElement* e : object.GetComponents<LayoutElement>())
        if (e->Enabled() && e->IgnoreLayout())
            return false;
    return true;
}

} // namespace engine::ui
