#pragma once
// The computer at Hard strength.
#include "game/match/BotOfStrength.h"

namespace game {

class HardBot : public BotOfStrength<Enums::AIDifficulty::Hard> {};

} // namespace game
