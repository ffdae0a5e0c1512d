#pragma once
// A campaign level: its number (also the key of the player's progress), the computer's strength and
// the tokens already on the board when it starts.
#include "game/core/Enums.h"
#include "game/match/LevelBoardLayout.h"

namespace game {

struct LevelInfo {
    int levelID = 0;
    Enums::AIDifficulty aIDifficulty = Enums::AIDifficulty::Easy;
    LevelBoardLayout board;

    // A level is played against a computer: any strength but None.
    bool IsDifficultyCorrect() const { return aIDifficulty != Enums::AIDifficulty::None; }

    bool operator==(const LevelInfo&) const = default;
};

} // namespace game
