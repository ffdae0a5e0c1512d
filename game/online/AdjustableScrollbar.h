#pragma once
// Sizes the sliding area of the list's scrollbar so that its handle, which the scrollbar sizes as a
// fraction of the sliding area, keeps the scrollbar's own height at the visible fraction s: the area
// is base / (1 - s) minus the handle's height. When the whole list is visible (s = 1) the area is the
// scrollbar's own height and the handle fills it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace game {

class AdjustableScrollbar : public engine::Component {
public:
    void SetParts(engine::ui::RectTransform* slidingArea, engine::ui::RectTransform* handle) {
        _slidingArea = slidingArea;
        _handle = handle;
    }
    void RefreshSize();
    // The sliding area's height for a visible fraction `size` (between 0 and 1).
    static float SlidingAreaHeight(float baseSize, float size, float handleHeight);

private:
    engine::Handle<engine::ui::RectTransform> _slidingArea;
    engine::Handle<engine::ui::RectTransform> _handle;
    engine::Handle<engine::ui::Scrollbar> _scrollbar;
    float _baseSize = 0;
    bool _taken = false;
};

} // namespace game
