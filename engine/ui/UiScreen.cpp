/*
 * Holds the check and the change notice behind a world's screen size; a refused or unchanged size
 * reaches no listener.
 */
#include "engine/ui/UiScreen.h"

#include "engine/core/World.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::ui {

UiScreen& UiScreen::Of(World& world) {
    return world.GetSystem<UiScreen>();
}

void UiScreen::SetSize(Vec2 pixels) {
    // Testing for the good case and negating it also refuses NaN, which fails every comparison.
    if (!(pixels.x > 0 && pixels.y > 0 && std::isfinite(pixels.x) && std::isfinite(pixels.y)))
        throw std::invalid_argument("screen size must be positive, got " + std::to_string(pixels.x) + " x " +
                                    std::to_string(pixels.y));
    if (pixels == _size)
        return;
    _size = pixels;
    // Stored before the event goes out, so a listener that calls Size() gets the new value.
    OnSizeChanged.Invoke(_size);
}

} // namespace engine::ui
