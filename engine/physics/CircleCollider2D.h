#pragma once
// A circle that physics queries and pointer taps can hit. Its world centre is the object's transform
// applied to `offset`; its world radius is `radius` times the larger of the object's |lossy scale| x
// and y. It takes part in queries only while it is enabled and its object is active in the hierarchy.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {

class CircleCollider2D : public Component {
public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {});

    float Radius() const { return _radius; }
    // Throws std::invalid_argument for a negative or non-finite radius.
    void SetRadius(float radius);
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) { _offset = offset; }

    Vec2 WorldCenter() const;
    float WorldRadius() const;
    // The point lies inside or on the circle.
    bool OverlapPoint(Vec2 point) const;

    // Order in which the collider joined the queries (ties between hits are broken by it).
    uint64_t EnableSequence() const { return _sequence; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    float _radius;
    Vec2 _offset;
    uint64_t _sequence = 0;
};

} // namespace engine::physics
