#pragma once
// One collider touched by a ray cast.
#include "engine/core/Math.h"

namespace engine::physics {

class CircleCollider2D;

struct RaycastHit2D {
    CircleCollider2D* collider = nullptr;
    Vec2 point;         // where the ray enters the circle (the origin for a circle containing it)
    Vec2 normal;        // the circle's outward normal at `point` (minus the direction when containing)
    float distance = 0; // from the origin to `point` along the ray
    float fraction = 0; // distance / the cast's distance (0 for an unbounded cast)
};

} // namespace engine::physics
