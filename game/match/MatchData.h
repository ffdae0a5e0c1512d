#pragma once
// The settings of one match, built by whoever starts it and kept by the match controller until the
// next match starts. The fields do not change after construction.
#include "game/core/Enums.h"

#include <string>

namespace game {

class MatchData {
public:
    std::string playerNickname;
    std::string opponentNickname;
    Enums::GameMode currentGameMode = Enums::GameMode::PvP;
    Enums::AIDifficulty currentAIDifficulty = Enums::AIDifficulty::None;
    bool playerStarts = true;

    // The player's side is named after the online account when the profile has a nickname, otherwise
    // "Player 1"; the opponent is "Bot" against the computer, a nickname from the pool in a ranked
    // match, "Player 2" on one device. A ranked match tosses a coin for the first move, the tutorial lets
    // the computer start, every other mode the player.
    MatchData(Enums::GameMode gameMode, Enums::AIDifficulty aiDifficulty);

    // The starting side's nickname in its colour span: the player's in yellow, the opponent's in red.
    std::string GetNickOfStartingPlayer() const;

    bool IsPVEGame() const;
    bool IsRankingMatch() const { return currentGameMode == Enums::GameMode::RankingMatch; }
    bool IsTutorial() const { return currentGameMode == Enums::GameMode::Tutorial; }

private:
    bool CheckIfPlayerShouldStart() const;
    std::string GetPlayerNickname() const;
    std::string GetOpponentNickname() const;
};

} // namespace game
