#pragma once
// A 3D vector for the rules' constant directions. It is the engine's own vector type (a plain header,
// no library behind it), so scene code uses the game's constants without converting.
#include "engine/core/Math.h"

namespace game {

using Vector3 = engine::Vec3;

} // namespace game
