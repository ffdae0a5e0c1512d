#pragma once
// The size of the screen the user interface is shown on, in pixels, one per world. The window layer
// sets it when the window opens or is resized; headless worlds keep the reference resolution unless a
// test sets another size. Canvases read it to compute their scale.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::ui {

class UiScreen {
public:
    static constexpr Vec2 DEFAULT_SIZE{1080, 1920};

    explicit UiScreen(World&) {}
    static UiScreen& Of(World& world);

    Vec2 Size() const { return _size; }
    // Throws std::invalid_argument unless both sides are positive and finite.
    void SetSize(Vec2 pixels);

    Event<Vec2> OnSizeChanged;

private:
    Vec2 _size = DEFAULT_SIZE;
};

} // namespace engine::ui
