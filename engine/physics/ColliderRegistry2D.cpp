/*
 * Keeps enrolled colliders as handles in order of joining and turns them back into pointers on
 * request, skipping handles that no longer resolve.
 */
#include "engine/physics/ColliderRegistry2D.h"

#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

namespace engine::physics {

ColliderRegistry2D::ColliderRegistry2D(World&) {}

uint64_t ColliderRegistry2D::Add(CircleCollider2D* collider) {
    // Removing first keeps a collider added twice listed once: it moves to the end under a new,
    // larger number. Numbering starts at 1.
    Remove(collider);
    _colliders.emplace_back(collider);
    return ++_nextSequence;
}

void ColliderRegistry2D::Remove(CircleCollider2D* collider) {
    // Dead handles go too, so the list never grows with destroyed colliders.
    std::erase_if(_colliders,
                  [collider](const Handle<CircleCollider2D>& h) { return !h || h.Get() == collider; });
}

std::vector<CircleCollider2D*> ColliderRegistry2D::Colliders() const {
    std::vector<CircleCollider2D*> out;
    out.reserve(_colliders.size());
    for (const auto& h : _colliders)
        if (auto* c = h.Get())
            out.push_back(c);
    return out;
}

} // namespace engine::physics
