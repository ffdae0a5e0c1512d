#pragma once
// The computer at Medium strength.
#include "game/match/BotOfStrength.h"

namespace game {

class MediumBot : public BotOfStrength<Enums::AIDifficulty::Medium> {};

} // namespace game
