/*
 * Each frame the element is placed from the stored start and a growing angle, never from its last
 * position, so placement errors cannot add up.
 */
#include "game/shell/MagnifierAnimation.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

void MagnifierAnimation::Awake() {
    _startPos = engine::ui::RectTransform::Ensure(GetGameObject()).AnchoredPosition();
}

void MagnifierAnimation::Update() {
    _timeCounter += engine::Time::DeltaTime() * _speed;
    // At angle 0 the offset is (_width, 0).
    engine::ui::RectTransform::Ensure(GetGameObject())
        .SetAnchoredPosition(_startPos +
                             engine::Vec2{std::cos(_timeCounter) * _width, std::sin(_timeCounter) * _height});
}

} // namespace game
