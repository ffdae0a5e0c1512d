#pragma once
// A plain 3D vector for the rules' constant directions; the scene layer converts it to its own type.

namespace game {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vector3&) const = default;
};

} // namespace game
