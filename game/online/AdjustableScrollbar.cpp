/*
 * Measures the scrollbar once, then derives the height of its sliding area from the visible
 * fraction at each refresh.
 */
#include "game/online/AdjustableScrollbar.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

float AdjustableScrollbar::SlidingAreaHeight(float baseSize, float size, float handleHeight) {
    const float s = std::clamp(size, 0.0f, 1.0f);
    // Close to 1 the divisor below nears zero and the height would grow without bound.
    if (s >= 0.999f)
        return baseSize;
    // For a base of 300, a fraction of 0.25 and a handle of 20: 300 / 0.75 - 20 = 380.
    return baseSize / (1.0f - s) - handleHeight;
}

void AdjustableScrollbar::RefreshSize() {
    if (!_taken) {
        _scrollbar = GetComponent<engine::ui::Scrollbar>();
        if (auto* rect = GetComponent<engine::ui::RectTransform>())
            _baseSize = rect->GetWorldRect().height;
        _taken = true;
    }
    auto* scrollbar = _scrollbar.Get();
    auto* area = _slidingArea.Get();
    if (!scrollbar || !area)
        return;
    const float handleHeight = _handle ? _handle->GetWorldRect().height : 0.0f;
    const engine::Vec2 size = area->SizeDelta();
    area->SetSizeDelta({size.x, SlidingAreaHeight(_baseSize, scrollbar->Size(), handleHeight)});
}

} // namespace game
