#pragma once
// An orthographic 2D camera: it looks along +z from its object's position (rotation about z
// included) and shows `OrthographicSize()` world units above and below its centre; the width follows
// the aspect ratio of the screen. Screen coordinates are pixels from the top-left corner, y down.
#include "engine/core/CameraView.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::render {

class Camera : public CameraView {
public:
    explicit Camera(float orthographicSize = 5.0f);

    // Half the view height in world units; throws std::invalid_argument unless positive and finite.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // Width over height of a screen; throws std::invalid_argument for an empty screen.
    static float Aspect(Vec2 screenSize);
    // The visible world rectangle for a screen of `screenSize` pixels (ignoring rotation).
    Rect ViewRect(Vec2 screenSize) const override;
    Vec2 ScreenToWorld(Vec2 screenPixels, Vec2 screenSize) const override;
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const override;

    // The first camera, in hierarchy order, that is enabled on an active object; null if none.
    static Camera* Main();
    static Camera* Main(const World& world);

private:
    float _orthographicSize;
    Color _background{0, 0, 0, 1};
};

} // namespace engine::render
