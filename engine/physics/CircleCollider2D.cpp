/*
 * Keeps a circle in local space and works out its world circle from the object's transform on each
 * query, so moving the object needs no update here. The collider is in the world's
 * ColliderRegistry2D only between OnEnable and OnDisable.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderRegistry2D.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics {

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : _radius(0), _offset(offset) {
    SetRadius(radius);
}

void CircleCollider2D::SetRadius(float radius) {
    // NaN would pass the sign test alone.
    if (!std::isfinite(radius) || radius < 0)
        throw std::invalid_argument("circle collider radius must be finite and not negative, got " +
                                    std::to_string(radius));
    _radius = radius;
}

Vec2 CircleCollider2D::WorldCenter() const {
    return GetGameObject().TransformPoint(Vec3(_offset)).XY();
}

float CircleCollider2D::WorldRadius() const {
    const Vec3 s = GetGameObject().LossyScale();
    // The larger axis scale wins, sign ignored: radius 2 at scale (-3, 1) gives 6.
    return _radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 point) const {
    const Vec2 d = point - WorldCenter();
    const double r = WorldRadius();
    // Comparing squares avoids a root; points on the edge count.
    return double(d.x) * d.x + double(d.y) * d.y <= r * r;
}

void CircleCollider2D::OnEnable() {
    _sequence = GetWorld().GetSystem<ColliderRegistry2D>().Add(this);
}

void CircleCollider2D::OnDisable() {
    // FindSystem avoids creating a registry just to leave it.
    if (auto* registry = GetWorld().FindSystem<ColliderRegistry2D>())
        registry->Remove(this);
}

} // namespace engine::physics
