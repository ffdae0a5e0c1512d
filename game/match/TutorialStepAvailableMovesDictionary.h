#pragma once
// The tutorial's board data, per step, tied to the scene's cells and arrows.
#include "game/core/Enums.h"
#include "game/core/OrderedDictionary.h"
#include "game/match/TutorialStepAvailableMove.h"

namespace game {

class TutorialStepAvailableMovesDictionary
    : public OrderedDictionary<Enums::TutorialStep, TutorialStepAvailableMove> {};

} // namespace game
