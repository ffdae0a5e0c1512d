#pragma once
// A colour as (red, green, blue, opacity), each from 0 to 1. It is the engine's own colour type: that
// header is plain C++ with no library behind it, so the rules stay platform-free while the scene code
// uses the game's colour constants directly.
#include "engine/core/Math.h"

namespace game {

using Color = engine::Color;

} // namespace game
