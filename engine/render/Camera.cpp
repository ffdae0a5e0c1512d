/*
 * Converts between screen pixels and world units from the camera object's position and rotation,
 * and finds the camera to draw with. Both conversions go through camera-local units, where the
 * view spans -halfW..halfW and -halfH..halfH, and they must stay exact inverses of each other.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::render {

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0)
        return v;
    const float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

Camera::Camera(float orthographicSize) : _orthographicSize(1) {
    SetOrthographicSize(orthographicSize);
}

void Camera::SetOrthographicSize(float size) {
    // NaN passes a plain `size <= 0` test, so finiteness is checked first; the old size survives a
    // throw.
    if (!std::isfinite(size) || size <= 0)
        throw std::invalid_argument("orthographic size must be positive, got " + std::to_string(size));
    _orthographicSize = size;
}

float Camera::Aspect(Vec2 screenSize) {
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(screenSize.x > 0) || !(screenSize.y > 0))
        throw std::invalid_argument("screen size must be positive, got " + std::to_string(screenSize.x) +
                                    "x" + std::to_string(screenSize.y));
    return screenSize.x / screenSize.y;
}

Rect Camera::ViewRect(Vec2 screenSize) const {
    const float halfH = _orthographicSize, halfW = halfH * Aspect(screenSize);
    const Vec2 c = GetGameObject().Position().XY();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

// On a 1000 x 500 screen with size 5, halfW is 10: pixel (750, 125) becomes local (0.5 * 10, 0.5 *
// 5) = (5, 2.5), which is then turned and moved with the object. The y term is reversed because
// pixels count downwards.
Vec2 Camera::ScreenToWorld(Vec2 p, Vec2 screenSize) const {
    const float halfH = _orthographicSize, halfW = halfH * Aspect(screenSize);
    const Vec2 local{(p.x / screenSize.x * 2 - 1) * halfW, (1 - p.y / screenSize.y * 2) * halfH};
    return GetGameObject().Position().XY() + Rotate(local, GetGameObject().Rotation());
}

Vec2 Camera::WorldToScreen(Vec2 w, Vec2 screenSize) const {
    const float halfH = _orthographicSize, halfW = halfH * Aspect(screenSize);
    // Undoes ScreenToWorld's steps in reverse order: the position comes off before the turn is
    // taken back.
    const Vec2 local = Rotate(w - GetGameObject().Position().XY(), -GetGameObject().Rotation());
    return {(local.x / halfW + 1) / 2 * screenSize.x, (1 - local.y / halfH) / 2 * screenSize.y};
}

Camera* Camera::Main() {
    const World* world = World::Current();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
    for (auto* camera : world.FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled())
            return camera;
    return nullptr;
}

} // namespace engine::render
