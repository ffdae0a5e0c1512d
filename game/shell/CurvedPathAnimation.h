#pragma once
// Flies an object to another along a curve bent to a random side, optionally rocking and swelling on
// the way (crystals flying to the counter).
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace game {

class CurvedPathAnimation {
public:
    CurvedPathAnimation() = delete;

    // Degrees of the rock to either side.
    static constexpr float ROTATION_ANGLE = 22.5f;
    static constexpr float TARGET_SCALE = 1.15f;

    // Runs the flight of `animationTarget` from where it is to where `animationDestination` is, over
    // `animationTime` seconds; `callback` runs when it completes. A larger `curveWidthFactor` bends the
    // path further.
    static engine::tween::SequencePtr
    Animate(engine::GameObject& animationTarget, const engine::GameObject& animationDestination,
            float animationTime, std::function<void()> callback = nullptr, bool animateRotation = false,
            bool animateScale = false, float curveWidthFactor = 1.0f,
            engine::tween::Ease animationEase = engine::tween::Ease::OutQuad);

    // The middle point of the curve for a side draw `r` in [-1, 1]: the midpoint of start and end (at
    // the start's depth), moved perpendicular to the line by half of r x curveWidthFactor times its length.
    static engine::Vec3 ControlPoint(engine::Vec3 start, engine::Vec3 end, float r, float curveWidthFactor);
};

} // namespace game
