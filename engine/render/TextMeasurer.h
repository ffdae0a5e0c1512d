#pragma once
// Gives labels real font metrics for their measured and preferred sizes (layouts, best fit), in place of
// the interface model's estimate. Installed by every renderer; tests without a renderer may install it
// themselves. Nothing is installed when no font can be found, so the estimate stays.
#include "engine/core/Math.h"

namespace engine::ui {
class Label;
}

namespace engine::render {

class TextMeasurer {
public:
    TextMeasurer() = delete;

    // True when installed (a font was found).
    static bool Install();
    // The size of `label`'s text at `fontSize` reference pixels, wrapped to `maxWidth` when positive.
    static Vec2 Measure(const ui::Label& label, float fontSize, float maxWidth);
};

} // namespace engine::render
