#include "tools/BotMatch.h"

#include "game/core/MinMaxAlgorithm.h"

#include <stdexcept>

namespace game {

using Enums::AIDifficulty;
using Enums::TurnType;

BotMatch::BotMatch(AIDifficulty opponentBot, AIDifficulty playerBot, TurnType firstSide)
    : _opponentBot(opponentBot), _playerBot(playerBot), _sideToMove(firstSide) {}

AIDifficulty BotMatch::GetBot(TurnType side) const {
    return side == TurnType::OpponentTurn ? _opponentBot : _playerBot;
}

BotMatch::Turn BotMatch::PlayNextTurn() {
    if (IsOver()) {
        throw std::logic_error("BotMatch -- the match is over");
    }
    const TurnType side = _sideToMove;
    // The search always plays the opponent's side; the player's bot looks at the board from the other side.
    const Board& view = side == TurnType::OpponentTurn ? _board : _board.WithSidesSwapped();
    const SearchResult result = MinMaxAlgorithm::FindBestMove(view, GetBot(side));
    if (!result.move) {
        throw std::logic_error("BotMatch -- the search found no move in an open position");
    }
    const Coords landing = _board.MakeMove(*result.move, side);
    ++_movesCount;

    // As in a match: four in a line for the mover wins; otherwise no open arrow or no empty cell is a draw.
    if (_board.IsWinningMove(side)) {
        _outcome = side == TurnType::OpponentTurn ? Outcome::OpponentWon : Outcome::PlayerWon;
    } else if (_board.GetValidMoves().empty() || !_board.HasEmptyFields()) {
        _outcome = Outcome::Draw;
    }
    _sideToMove = side == TurnType::OpponentTurn ? TurnType::PlayerTurn : TurnType::OpponentTurn;
    return {side, *result.move, landing};
}

} // namespace game
