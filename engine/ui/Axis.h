#pragma once
// The two axes of the user interface, and access to a vector's component along one.
#include "engine/core/Math.h"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

inline float AxisOf(Vec2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
inline void SetAxis(Vec2& v, Axis axis, float value) {
    (axis == Axis::Horizontal ? v.x : v.y) = value;
}

} // namespace engine::ui
