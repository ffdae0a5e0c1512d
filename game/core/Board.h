#pragma once
// The logical grid the computer thinks on: who holds each cell, where a token from an arrow comes to rest,
// whether a side has four in a line, and the static score of a position.
//
// The board is two bit masks over a shared BoardGeometry, so a copy is three words and the search can
// afford one at every node.
#include "game/core/BoardGeometry.h"
#include "game/core/Constants.h"
#include "game/core/Coords.h"
#include "game/core/Enums.h"
#include "game/core/Move.h"
#include "game/core/Vector2.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

class Board {
public:
    // An empty grid of the game's size (6 x 7).
    Board();
    // An empty grid of any size of 1 to 64 cells; fails with std::invalid_argument otherwise.
    Board(int rowsCount, int columnsCount);

    int GetRowsCount() const { return _geometry->GetRowsCount(); }
    int GetColumnsCount() const { return _geometry->GetColumnsCount(); }
    const BoardGeometry& GetGeometry() const { return *_geometry; }

    // Fail with std::out_of_range for a cell off the grid.
    Enums::TokenOwner GetCell(Coords coords) const;
    void SetCell(Coords coords, Enums::TokenOwner owner);

    // The cell a token from this arrow would come to rest in; none when the arrow's first cell is taken.
    // Only the arrow type and its line (the column of FirstFieldCoords for a column arrow, the row for a
    // row arrow) matter. Fails with std::out_of_range when that line is not on the grid.
    std::optional<Coords> GetLandingField(const Move& move) const;

    // Puts the side's token into the landing cell of the move and returns that cell. A blocked arrow has
    // no landing cell: that is a caller error, std::logic_error.
    Coords MakeMove(const Move& move, Enums::TurnType turnType);

    bool HasEmptyFields() const { return Occupied() != _geometry->GetFullMask(); }

    // An independent board with the same cells.
    Board Copy() const { return *this; }

    // True when the side has four tokens in a line anywhere on the board.
    bool IsWinningMove(Enums::TurnType turnType) const;

    // The open arrows, in the scene's arrow order: those whose first cell is empty.
    std::vector<Move> GetValidMoves() const;
    // Every arrow of the board, open or not, in the scene's order.
    std::span<const Move> GetAllMoves() const { return _geometry->GetMoves(); }

    // The static score of the position for the side: the centre-column bonus plus every line of four.
    float CalculateScore(Enums::TurnType turnType) const;

    // The score of one line of cells (TokenOwner values) for the side whose token is `playerPiece`.
    static constexpr int EvaluateWindow(std::span<const int> window, Enums::TokenOwner playerPiece);

    // The values of up to four cells from (x, y) (row, column), stepping by the direction (row step,
    // column step, each truncated to an integer). Cells past the far edges are skipped; the walk stops at
    // the first negative index.
    std::vector<int> GetDiagonal(int x, int y, Vector2 direction) const;

    // The same position with the two sides' tokens exchanged: a bot that plays the player's side searches
    // on this board.
    Board WithSidesSwapped() const;

    // Bit r * columns + c is set when (r, c) holds a token of the owner (None: empty cells).
    std::uint64_t GetTokens(Enums::TokenOwner owner) const;

    bool operator==(const Board& other) const {
        return _geometry == other._geometry && _player == other._player && _opponent == other._opponent;
    }

private:
    std::uint64_t Occupied() const { return _player | _opponent; }
    int CellIndexChecked(Coords coords) const;

    const BoardGeometry* _geometry;
    std::uint64_t _player = 0;
    std::uint64_t _opponent = 0;
};

constexpr int Board::EvaluateWindow(std::span<const int> window, Enums::TokenOwner playerPiece) {
    using Enums::TokenOwner;
    const int own = static_cast<int>(playerPiece);
    const int opposing =
        static_cast<int>(playerPiece == TokenOwner::Opponent ? TokenOwner::Player : TokenOwner::Opponent);
    int a = 0;
    int e = 0;
    int o = 0;
    for (const int cell : window) {
        a += cell == own;
        e += cell == static_cast<int>(TokenOwner::None);
        o += cell == opposing;
    }

    int score = 0;
    if (a == 4) {
        score = Constants::FOUR_TOKENS_IN_ROW_SCORE;
    } else if (a == 2 && e == 2) {
        score = Constants::TWO_TOKENS_IN_ROW_SCORE;
    } else if (a == 3 && e == 1) {
        score = Constants::THREE_TOKENS_IN_ROW_SCORE;
    }

    if (e == 1 && o == 3) {
        score -= Constants::THREE_OPPONENTS_TOKENS_IN_ROW_SCORE;
    } else if (e == 2 && o == 2) {
        // An open pair, free at both ends, is the more dangerous one.
        const bool bothEndsEmpty = window.front() == 0 && window.back() == 0;
        score -= bothEndsEmpty ? Constants::TWO_OPPONENTS_TOKENS_IN_ROW_WITH_EMPTY_SIDES_SCORE
                               : Constants::TWO_OPPONENTS_TOKENS_IN_ROW_SCORE;
    }
    return score;
}

} // namespace game
