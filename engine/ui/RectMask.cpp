/*
 * Climbs from an object to the top of its tree and narrows a clip rectangle by each enabled mask
 * that has a RectTransform.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that do not overlap give a negative difference, held at 0: x spans 0..10 and
    // 20..30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

std::optional<Rect> RectMask::ClipRectFor(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        auto* mask = o->GetComponent<RectMask>();
        if (!mask || !mask->Enabled())
            continue;
        auto* rect = o->GetComponent<RectTransform>();
        if (!rect)
            continue;
        // A turned mask clips to the upright box around its corners.
        const Rect r = rect->GetWorldRect();
        clip = clip ? Intersect(*clip, r) : r;
    }
    return clip;
}

} // namespace engine::ui
