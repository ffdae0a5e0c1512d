/*
 * Holds a position as one bit mask per side and answers questions about it by combining those
 * masks with the tables of a shared BoardGeometry. A move runs from GetLandingField, which finds
 * the resting cell, to SetCell, which keeps the two masks disjoint. The win test and the score
 * walk the same list of four-cell windows, and the score's base-3 code relies on no cell belonging
 * to both sides.
 */
#include "game/core/Board.h"

#include "game/core/WindowScoreTable.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace game {

using Enums::TokenOwner;
using Enums::TurnType;

Board::Board() : _geometry(&BoardGeometry::Standard()) {}

Board::Board(int rowsCount, int columnsCount) : _geometry(&BoardGeometry::Get(rowsCount, columnsCount)) {}

int Board::CellIndexChecked(Coords coords) const {
    // The check must come before the index: on a 6 x 7 grid (0, 7) would give index 7, which is
    // the cell (1, 0).
    if (!_geometry->Contains(coords)) {
        throw std::out_of_range("Board -- cell " + coords.ToString() + " is off the " +
                                std::to_string(GetRowsCount()) + " x " + std::to_string(GetColumnsCount()) +
                                " grid");
    }
    return _geometry->CellIndex(coords);
}

TokenOwner Board::GetCell(Coords coords) const {
    const std::uint64_t bit = BoardGeometry::CellBit(CellIndexChecked(coords));
    if (_player & bit) {
        return TokenOwner::Player;
    }
    return (_opponent & bit) ? TokenOwner::Opponent : TokenOwner::None;
}

void Board::SetCell(Coords coords, TokenOwner owner) {
    const std::uint64_t bit = BoardGeometry::CellBit(CellIndexChecked(coords));
    // Clearing both masks first lets a token replace the other side's without the cell ending up
    // in both.
    _player &= ~bit;
    _opponent &= ~bit;
    switch (owner) {
    case TokenOwner::None:
        break;
    case TokenOwner::Player:
        _player |= bit;
        break;
    case TokenOwner::Opponent:
        _opponent |= bit;
        break;
    default:
        throw std::invalid_argument("Board::SetCell -- " + std::to_string(static_cast<int>(owner)) +
                                    " is not a token owner");
    }
}

std::optional<Coords> Board::GetLandingField(const Move& move) const {
    const auto& arrow = _geometry->GetArrow(move.arrowType, move.GetLineIndex());
    const int cell = BoardGeometry::GetLandingCell(arrow, Occupied());
    if (cell < 0) {
        return std::nullopt;
    }
    return _geometry->CellCoords(cell);
}

// Checks neither whose turn it is nor whether the game is over; that is left to the caller.
Coords Board::MakeMove(const Move& move, TurnType turnType) {
    const auto landing = GetLandingField(move);
    if (!landing) {
        throw std::logic_error("Board::MakeMove -- " + std::string(Enums::GetEnumName(move.arrowType)) + " " +
                               std::to_string(move.GetLineIndex()) + " is blocked: its first cell is taken");
    }
    SetCell(*landing, Constants::PLAYERS_TOKENS[turnType]);
    return *landing;
}

bool Board::IsWinningMove(TurnType turnType) const {
    const std::uint64_t tokens = GetTokens(Constants::PLAYERS_TOKENS[turnType]);
    for (const auto& window : _geometry->GetWindows()) {
        // All four bits must be present: with cells 35, 36 and 37 held, the window 35 to 38 still
        // fails.
        if ((tokens & window.mask) == window.mask) {
            return true;
        }
    }
    return false;
}

std::vector<Move> Board::GetValidMoves() const {
    std::vector<Move> moves;
    const std::uint64_t occupied = Occupied();
    for (const auto& arrow : _geometry->GetArrows()) {
        // The first cell alone decides, since a token further along only shortens the travel.
        if (!(occupied & BoardGeometry::CellBit(arrow.firstCell))) {
            moves.push_back(arrow.move);
        }
    }
    return moves;
}

float Board::CalculateScore(TurnType turnType) const {
    const TokenOwner piece = Constants::PLAYERS_TOKENS[turnType];
    int score = std::popcount(GetTokens(piece) & _geometry->GetCentreColumnMask()) *
                Constants::CENTER_COLUMN_SCORE_MULTIPLIER;
    for (const auto& window : _geometry->GetWindows()) {
        int code = 0;
        int placeValue = 1;
        for (const int cell : window.cells) {
            // Each cell is a base-3 digit: 0 empty, 1 player, 2 opponent, with the window's first
            // cell as the lowest. Player, empty, opponent, opponent gives 1 + 0 + 18 + 54 = 73,
            // and codes run from 0 to 80.
            code += placeValue * ((_player >> cell & 1) + 2 * (_opponent >> cell & 1));
            placeValue *= 3;
        }
        score += WindowScoreTable::Get(piece, code);
    }
    return static_cast<float>(score);
}

std::vector<int> Board::GetDiagonal(int x, int y, Vector2 direction) const {
    const int dx = static_cast<int>(direction.x);
    const int dy = static_cast<int>(direction.y);
    std::vector<int> values;
    for (int i = 0; i < 4; ++i) {
        if (x < 0 || y < 0) {
            break;
        }
        // Skips instead of stopping, because a walk with a negative step can still enter the grid:
        // on 6 x 7, from (6, 3) by (-1, 1) the first cell is skipped and (5, 4), (4, 5), (3, 6)
        // are read.
        if (x < GetRowsCount() && y < GetColumnsCount()) {
            values.push_back(static_cast<int>(GetCell({x, y})));
        }
        x += dx;
        y += dy;
    }
    return values;
}

Board Board::WithSidesSwapped() const {
    Board swapped = *this;
    swapped._player = _opponent;
    swapped._opponent = _player;
    return swapped;
}

std::uint64_t Board::GetTokens(TokenOwner owner) const {
    switch (owner) {
    case TokenOwner::Player:
        return _player;
    case TokenOwner::Opponent:
        return _opponent;
    case TokenOwner::None:
        // The complement also sets the bits beyond the grid, 42 to 63 on a 6 x 7 board; the full
        // mask removes them.
        return ~Occupied() & _geometry->GetFullMask();
    }
    throw std::invalid_argument("Board::GetTokens -- " + std::to_string(static_cast<int>(owner)) +
                                " is not a token owner");
}

} // namespace game
