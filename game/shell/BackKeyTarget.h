#pragma once
// Marks a button as the back button of the screen, window or popup it sits on: the Escape key (and a
// phone's back button) presses the one drawn in front, as a tap would.
#include "engine/core/Component.h"

namespace game {

class BackKeyTarget : public engine::Component {};

} // namespace game
