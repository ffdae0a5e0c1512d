#pragma once
// The colliders of one world that currently take part in queries (a per-world system). Colliders
// join when they are enabled on an active object and leave when that stops.
#include "engine/core/Handle.h"

#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace engine::physics {

class CircleCollider2D;

class ColliderRegistry2D {
public:
    explicit ColliderRegistry2D(World& world);

    // Returns the sequence number of the collider's enrolment.
    uint64_t Add(CircleCollider2D* collider);
    void Remove(CircleCollider2D* collider);
    // Live colliders in enrolment order.
    std::vector<CircleCollider2D*> Colliders() const;

private:
    uint64_t _nextSequence = 0;
    std::vector<Handle<CircleCollider2D>> _colliders;
};

} // namespace engine::physics
