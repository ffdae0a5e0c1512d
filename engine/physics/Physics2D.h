#pragma once
// Queries against the circle colliders of a world (World::Current() unless one is given).
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit2D.h"

#include <limits>
#include <vector>

namespace engine {
class World;
}

namespace engine::physics {

class CircleCollider2D;

class Physics2D {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    Physics2D() = delete;

    // Every collider on a layer of `layerMask` that the segment from `origin` along `direction` over
    // `distance` touches, a grazing touch included, and every one that contains `origin` (at distance
    // 0). Ordered by entry distance, ties in the order the colliders were enabled. Only the direction
    // of `direction` matters. Throws std::invalid_argument for a zero or non-finite direction, or a
    // negative or NaN distance.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = INFINITE_DISTANCE,
                                                LayerMask layerMask = Layers::DEFAULT_RAYCAST);
    static std::vector<RaycastHit2D> RaycastAll(World& world, Vec2 origin, Vec2 direction,
                                                float distance = INFINITE_DISTANCE,
                                                LayerMask layerMask = Layers::DEFAULT_RAYCAST);

    // Every collider on a layer of `layerMask` containing `point` (its edge included), the nearest to
    // the camera first (smaller world z; ties in the order the colliders were enabled).
    static std::vector<CircleCollider2D*> OverlapPointAll(Vec2 point,
                                                          LayerMask layerMask = Layers::DEFAULT_RAYCAST);
    static std::vector<CircleCollider2D*> OverlapPointAll(World& world, Vec2 point,
                                                          LayerMask layerMask = Layers::DEFAULT_RAYCAST);
    // The first of OverlapPointAll, or null.
    static CircleCollider2D* OverlapPoint(Vec2 point, LayerMask layerMask = Layers::DEFAULT_RAYCAST);
    static CircleCollider2D* OverlapPoint(World& world, Vec2 point,
                                          LayerMask layerMask = Layers::DEFAULT_RAYCAST);
};

} // namespace engine::physics
