/*
 * Checks the animator and the bounds before drawing; if either check fails, an error is logged and
 * the parameter keeps its value.
 */
#include "game/shell/RandomAnimationInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

void RandomAnimationInit::Randomize() {
    auto* animator = _animator.Get();
    if (!animator) {
        engine::Log::Error("[RandomAnimationInit] '" + GetGameObject().Name() + "' has no animator");
        return;
    }
    if (_minValue > _maxValue) {
        engine::Log::Error("[RandomAnimationInit] '" + GetGameObject().Name() + "': minValue " +
                           std::to_string(_minValue) + " is above maxValue " + std::to_string(_maxValue));
        return;
    }
    // The upper bound is exclusive, hence the + 1: the defaults 0 and 1 call Range(0, 2), which
    // yields 0 or 1.
    animator->SetInteger(_parameterName, engine::Random::Range(_minValue, _maxValue + 1));
}

} // namespace game
