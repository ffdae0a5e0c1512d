/*
 * Answers ray and point queries by testing each candidate circle in turn, with no spatial index.
 * Both kinds of query start from the world's collider registry, narrowed to active colliders on
 * the wanted layers, then do the circle test and sort the survivors so the result order is
 * deterministic. The overloads without a world take it from World::Require() and forward.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ColliderRegistry2D.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::physics {

namespace {

// Gives the colliders in enrolment order; a world that has no registry system yields an empty list
// rather than an error.
std::vector<CircleCollider2D*> Candidates(World& world, LayerMask mask) {
    std::vector<CircleCollider2D*> out;
    auto* registry = world.FindSystem<ColliderRegistry2D>();
    if (!registry)
        return out;
    for (auto* c : registry->Colliders())
        if (c->IsActiveAndEnabled() && Layers::InMask(c->GetGameObject().Layer(), mask))
            out.push_back(c);
    return out;
}

// Entry distance of the ray (unit direction) into the circle, if it gets there within `maxDistance`.
// Worked in double so that exact grazes (discriminant 0) stay hits.
std::optional<double> EntryDistance(Vec2 origin, Vec2 dir, double maxDistance, Vec2 centre, double radius) {
    const double fx = double(origin.x) - centre.x, fy = double(origin.y) - centre.y;
    // Squared distance from the origin to the centre less the squared radius: positive outside the
    // circle, zero on its edge.
    const double c = fx * fx + fy * fy - radius * radius;
    if (c <= 0)
        return 0.0; // the origin is inside or on the circle
    const double b = fx * dir.x + fy * dir.y;
    if (b >= 0)
        return std::nullopt; // moving away from the centre
    // With origin (0,0), direction (1,0), centre (5,0) and radius 1, c is 24, b is -5 and disc is
    // 1, so the entry distance is 5 - 1 = 4. A negative disc means the line misses the circle.
    const double disc = b * b - c;
    if (disc < 0)
        return std::nullopt;
    // The smaller root is the near side. It cannot be negative here, because c > 0 and b < 0 make
    // the square root smaller than -b.
    const double t = -b - std::sqrt(disc);
    if (t > maxDistance)
        return std::nullopt;
    return t;
}

} // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                LayerMask layerMask) {
    return RaycastAll(World::Require(), origin, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(World& world, Vec2 origin, Vec2 direction, float distance,
                                                LayerMask layerMask) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || (direction.x == 0 && direction.y == 0))
        throw std::invalid_argument("ray cast direction must be a finite, non-zero vector");
    if (std::isnan(distance) || distance < 0)
        throw std::invalid_argument("ray cast distance must not be negative, got " +
                                    std::to_string(distance));
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
        throw std::invalid_argument("ray cast origin must be finite");

    // The unit length makes the distances from EntryDistance world units, whatever length the
    // caller passed. Working in double keeps the squares of very large or very small float
    // components from overflowing or vanishing.
    const double len = std::hypot(double(direction.x), double(direction.y));
    const Vec2 dir{float(direction.x / len), float(direction.y / len)};

    struct Found {
        RaycastHit2D hit;
        // Carried beside the hit only for sorting; RaycastHit2D itself has no such field.
        uint64_t sequence;
    };
    std::vector<Found> found;
    for (auto* c : Candidates(world, layerMask)) {
        const Vec2 centre = c->WorldCenter();
        const float radius = c->WorldRadius();
        const auto t = EntryDistance(origin, dir, distance, centre, radius);
        if (!t)
            continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.distance = float(*t);
        // An entry at 4 on a cast of 10 gives 0.4. The guard avoids 0/0 for a cast of length zero,
        // which can still hit circles containing the origin.
        hit.fraction = std::isfinite(distance) && distance > 0 ? float(*t / distance) : 0.0f;
        if (*t == 0) {
            hit.point = origin;
            hit.normal = -dir;
        } else {
            hit.point = origin + dir * hit.distance;
            // Dividing by the radius gives a unit normal; a circle of radius 0 has no outward
            // direction, so the reversed ray stands in for it.
            hit.normal = radius > 0 ? (hit.point - centre) / radius : -dir;
        }
        found.push_back({hit, c->EnableSequence()});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Distances are compared exactly, without a tolerance: one would break the strict ordering
        // the sort requires.
        if (a.hit.distance != b.hit.distance)
            return a.hit.distance < b.hit.distance;
        return a.sequence < b.sequence;
    });
    std::vector<RaycastHit2D> out;
    out.reserve(found.size());
    for (auto& f : found)
        out.push_back(f.hit);
    return out;
}

std::vector<CircleCollider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask layerMask) {
    return OverlapPointAll(World::Require(), point, layerMask);
}

std::vector<CircleCollider2D*> Physics2D::OverlapPointAll(World& world, Vec2 point, LayerMask layerMask) {
    std::vector<CircleCollider2D*> out;
    for (auto* c : Candidates(world, layerMask))
        if (c->OverlapPoint(point))
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](CircleCollider2D* a, CircleCollider2D* b) {
        const float za = a->GetGameObject().Position().z, zb = b->GetGameObject().Position().z;
        if (za != zb)
            return za < zb;
        return a->EnableSequence() < b->EnableSequence();
    });
    return out;
}

CircleCollider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask layerMask) {
    return OverlapPoint(World::Require(), point, layerMask);
}

CircleCollider2D* Physics2D::OverlapPoint(World& world, Vec2 point, LayerMask layerMask) {
    // Builds and sorts the full list even though one entry is used, so the pick agrees with
    // OverlapPointAll.
    auto all = OverlapPointAll(world, point, layerMask);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine::physics
