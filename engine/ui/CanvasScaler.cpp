/*
 * Checks the scaling settings and computes the scale factor from them.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::ui {

namespace {
bool PositiveSize(Vec2 v) {
    return v.x > 0 && v.y > 0 && std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    if (!PositiveSize(resolution))
        throw std::invalid_argument("reference resolution must be positive");
    _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(match >= 0 && match <= 1))
        throw std::invalid_argument("match width or height must be in [0, 1], got " + std::to_string(match));
    _match = match;
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
    if (!PositiveSize(screenSize))
        throw std::invalid_argument("screen size must be positive");
    // Both sides are positive, so the logarithms are defined. With a 1080 x 1920 reference, a 2160
    // x 1920 screen gives logs 1 and 0; match 0.5 blends them to 0.5, a scale of about 1.41.
    const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, _match));
}

} // namespace engine::ui
