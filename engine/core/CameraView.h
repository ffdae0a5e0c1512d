#pragma once
// What a camera shows, as the layers above the scene need it: the mapping between screen pixels (from
// the top-left corner, y down) and world points, and the visible world rectangle. Pointer rays and
// automation aim through it without knowing the renderer that draws the camera (render::Camera).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class CameraView : public Component {
public:
    // The visible world rectangle for a screen of `screenSize` pixels (ignoring rotation).
    virtual Rect ViewRect(Vec2 screenSize) const = 0;
    virtual Vec2 ScreenToWorld(Vec2 screenPixels, Vec2 screenSize) const = 0;
    virtual Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const = 0;

    // The first camera view, in hierarchy order, that is enabled on an active object; null if none.
    static CameraView* Main(const World& world);
};

} // namespace engine
