#pragma once
// The computer at Easy strength.
#include "game/match/BotOfStrength.h"

namespace game {

class EasyBot : public BotOfStrength<Enums::AIDifficulty::Easy> {};

} // namespace game
