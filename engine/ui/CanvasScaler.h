#pragma once
// Scales a canvas with the screen: the canvas keeps a reference resolution and the scale factor blends,
// in log space, between fitting the screen's width (match 0) and its height (match 1). Log space keeps
// the blend symmetric: a screen twice as wide and half as high as the reference scales by 1 at match 0.5.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasScaler : public Component {
public:
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1080, 1920};

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    // Throws std::invalid_argument unless both sides are positive and finite.
    void SetReferenceResolution(Vec2 resolution);
    float MatchWidthOrHeight() const { return _match; }
    // 0 scales with the width, 1 with the height; throws std::invalid_argument outside [0, 1].
    void SetMatchWidthOrHeight(float match);

    // Screen pixels per reference pixel for a screen of `screenSize` pixels; throws
    // std::invalid_argument for an empty screen.
    float ScaleFactorFor(Vec2 screenSize) const;

private:
    Vec2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float _match = 0;
};

} // namespace engine::ui
