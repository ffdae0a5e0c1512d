#pragma once
// Which way a slider or scroll bar grows as its value goes from its minimum to its maximum.
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline Axis AxisOf(SlideDirection d) {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? Axis::Horizontal
                                                                                : Axis::Vertical;
}
inline bool IsReversed(SlideDirection d) {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

} // namespace engine::ui
