#pragma once
// A campaign level as the match needs it: its number, the computer's strength and the preset tokens.
#include "game/core/Enums.h"
#include "game/match/GameboardManager.h"

namespace game {

struct LevelInfo {
    int levelID = 0;
    Enums::AIDifficulty aIDifficulty = Enums::AIDifficulty::Easy;
    // [row, column]; an empty table is an empty board.
    TokenOwnerGrid board;

    bool operator==(const LevelInfo&) const = default;
};

} // namespace game
