/*
 * Stores the fill amount within [0, 1], turning NaN into 0.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

} // namespace engine::ui
