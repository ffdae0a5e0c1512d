#pragma once
// A plain 2D vector for the rules' constant directions; the scene layer converts it to its own type.

namespace game {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2&) const = default;
};

} // namespace game
