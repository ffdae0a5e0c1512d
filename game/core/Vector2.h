#pragma once
// A 2D vector for the rules' constant directions. It is the engine's own vector type (a plain header,
// no library behind it), so scene code uses the game's constants without converting.
#include "engine/core/Math.h"

namespace game {

using Vector2 = engine::Vec2;

} // namespace game
