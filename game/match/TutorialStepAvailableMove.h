#pragma once
// What one tutorial step uses on the board: the four cells of a demonstration line, the cell of a
// scripted opponent move (the first of `fields`), or the one arrow and the cells the player may use.
#include "engine/core/Handle.h"
#include "game/match/Arrow.h"
#include "game/match/Field.h"

#include <vector>

namespace game {

struct TutorialStepAvailableMove {
    engine::Handle<Arrow> arrow;
    std::vector<engine::Handle<Field>> fields;
};

} // namespace game
