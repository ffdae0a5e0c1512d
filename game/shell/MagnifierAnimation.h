#pragma once
// Moves a user-interface element round an ellipse about where it started (the magnifier that searches
// for an opponent).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class MagnifierAnimation : public engine::Component {
public:
    // Radians per second along the ellipse, and its half width and half height in reference pixels.
    void SetSpeed(float speed) { _speed = speed; }
    void SetWidth(float width) { _width = width; }
    void SetHeight(float height) { _height = height; }
    float Speed() const { return _speed; }
    engine::Vec2 StartPosition() const { return _startPos; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _speed = 5;
    float _width = 10;
    float _height = 10;
    float _timeCounter = 0;
    engine::Vec2 _startPos{};
};

} // namespace game
