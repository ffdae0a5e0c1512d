/*
 * Builds one tween sequence that carries an object along a bent path, with the optional rock and
 * swell running inside the same time. Animate draws a random side, ControlPoint turns it into the
 * bend, and the path goes through that point to the end. Both positions are read once, at the
 * call, so a destination that moves afterwards is not followed.
 */
#include "game/shell/CurvedPathAnimation.h"

#include "engine/tween/TransformTweens.h"
#include "game/core/Randomizer.h"

#include <stdexcept>

namespace game {

using namespace engine;

Vec3 CurvedPathAnimation::ControlPoint(Vec3 start, Vec3 end, float r, float curveWidthFactor) {
    const float w = r * curveWidthFactor;
    const Vec3 mid{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f, start.z};
    // The offset is the line from start to end turned by a right angle. From (0, 0) to (10, 0)
    // with r = 1 and factor 1 the point is (5, -5); r = -1 gives (5, 5), and r = 0 leaves the path
    // straight.
    return {mid.x + 0.5f * w * (end.y - start.y), mid.y + 0.5f * w * -(end.x - start.x), mid.z};
}

tween::SequencePtr CurvedPathAnimation::Animate(GameObject& animationTarget,
                                                const GameObject& animationDestination, float animationTime,
                                                std::function<void()> callback, bool animateRotation,
                                                bool animateScale, float curveWidthFactor,
                                                tween::Ease animationEase) {
    // The negated test also refuses NaN, which a plain "< 0" would let through; zero is accepted.
    if (!(animationTime >= 0))
        throw std::invalid_argument("CurvedPathAnimation -- animation time must be >= 0");
    const float r = Randomizer::GetRandomNumber(-1.0f, 1.0f);
    const Vec3 start = animationTarget.Position();
    const Vec3 end = animationDestination.Position();
    const Vec3 control = ControlPoint(start, end, r, curveWidthFactor);

    const float t = animationTime;
    auto sequence = tween::Sequence::Create();
    sequence->SetTarget(&animationTarget);
    tween::PathOptions options;
    options.resolution = 10;
    sequence->Append(tween::MovePath(animationTarget, {control, end}, t, options));
    if (animateRotation) {
        auto rock = tween::Sequence::Create();
        // The shares add up to t: for 2 seconds they are 0.3, 1.4 and 0.3. The middle step swings
        // through twice the angle, and the last brings the object back to zero rotation.
        rock->Append(tween::Rotate(animationTarget, ROTATION_ANGLE, 0.15f * t));
        rock->Append(tween::Rotate(animationTarget, -ROTATION_ANGLE, 0.7f * t));
        rock->Append(tween::Rotate(animationTarget, 0.0f, 0.15f * t));
        sequence->Join(rock);
    }
    if (animateScale) {
        auto swell = tween::Sequence::Create();
        swell->Append(tween::Scale(animationTarget, TARGET_SCALE, 0.3f * t));
        swell->Append(tween::Scale(animationTarget, 1.0f, 0.7f * t));
        // Joined to the path, not to the rock: both start with the flight.
        sequence->Insert(0, swell);
    }
    sequence->SetEase(animationEase);
    if (callback)
        sequence->OnComplete(std::move(callback));
    return sequence;
}

} // namespace game
