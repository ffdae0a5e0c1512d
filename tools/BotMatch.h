#pragma once
// A match between two computer opponents on the logical board, for the command-line tool: the computer's
// bot plays the opponent's side (R) as in the game, the other bot the player's side (Y), searching on the
// board with the two sides swapped.
#include "game/core/Board.h"
#include "game/core/Enums.h"
#include "game/core/Move.h"

namespace game {

class BotMatch {
public:
    enum class Outcome { InProgress, PlayerWon, OpponentWon, Draw };

    struct Turn {
        Enums::TurnType side;
        Move move;
        Coords landing;
    };

    BotMatch(Enums::AIDifficulty opponentBot, Enums::AIDifficulty playerBot, Enums::TurnType firstSide);

    // The side to move searches and plays; fails with std::logic_error once the match is over.
    Turn PlayNextTurn();

    const Board& GetBoard() const { return _board; }
    Outcome GetOutcome() const { return _outcome; }
    bool IsOver() const { return _outcome != Outcome::InProgress; }
    Enums::TurnType GetSideToMove() const { return _sideToMove; }
    Enums::AIDifficulty GetBot(Enums::TurnType side) const;
    int GetMovesCount() const { return _movesCount; }

private:
    Board _board;
    Enums::AIDifficulty _opponentBot;
    Enums::AIDifficulty _playerBot;
    Enums::TurnType _sideToMove;
    Outcome _outcome = Outcome::InProgress;
    int _movesCount = 0;
};

} // namespace game
