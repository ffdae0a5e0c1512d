#pragma once
// A match's result as the rest of the game takes it, made once when the outcome is known: analytics
// sends its result events from it, the result windows (and through the ranked one, the online
// ranking) show and pay what it says.
#include "game/core/Enums.h"

#include <optional>

namespace game {

struct MatchRecord {
    Enums::GameMode mode = Enums::GameMode::PvP;
    Enums::AIDifficulty difficulty = Enums::AIDifficulty::None;
    // The side that made the line: Player1 is the player (the first player on one device). None: a draw.
    std::optional<Enums::PlayerType> winner;
    // The campaign level played (none outside a level), and the level after it (none after the last).
    std::optional<int> levelID;
    std::optional<int> nextLevelID;
    // The crystals the result window pays, and the ranking points of a ranked match.
    int rewardAmount = 0;
    int rankingPoints = 0;

    bool IsDraw() const { return !winner; }
    bool HasPlayer1Won() const { return winner == Enums::PlayerType::Player1; }
    Enums::MatchResult RankedResult() const {
        if (IsDraw())
            return Enums::MatchResult::Draw;
        return HasPlayer1Won() ? Enums::MatchResult::Victory : Enums::MatchResult::Defeat;
    }
};

} // namespace game
