/*
 * Sizes an element to its minimum or preferred layout size, axis by axis. FitAlong applies the
 * wanted size, while LateUpdate only compares it with the actual one and asks for a layout rebuild
 * when they differ.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

#include <cmath>

namespace engine::ui {

float ContentSizeFitter::WantedSize(Axis axis) const {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect)
        return 0;
    switch (axis == Axis::Horizontal ? _horizontal : _vertical) {
    case FitMode::MinSize:
        return LayoutUtility::GetMinSize(*rect, axis);
    case FitMode::PreferredSize:
        return LayoutUtility::GetPreferredSize(*rect, axis);
    case FitMode::Unconstrained:
        break;
    }
    // An unconstrained axis wants the size it already has, so LateUpdate sees no difference on it.
    return AxisOf(rect->Size(), axis);
}

void ContentSizeFitter::FitAlong(Axis axis) {
    if ((axis == Axis::Horizontal ? _horizontal : _vertical) == FitMode::Unconstrained)
        return;
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect)
        return;
    rect->SetSizeWithCurrentAnchors(axis, WantedSize(axis));
}

void ContentSizeFitter::LateUpdate() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect)
        return;
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        // The tolerance keeps rounding noise from forcing a rebuild every frame: a gap of 0.0005
        // is ignored, one of 0.01 is not. Returning after the first mismatch limits each call to
        // one rebuild.
        if (std::fabs(WantedSize(axis) - AxisOf(rect->Size(), axis)) > 1e-3f) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(LayoutRebuilder::LayoutRoot(*rect));
            return;
        }
    }
}

} // namespace engine::ui
