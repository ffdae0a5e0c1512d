/*
 * Plays and scores the game on a plain grid of integers, where 0 is an empty cell and other values
 * are tokens. GetValidMoves filters a fixed arrow list by the arrows' border cells, and MakeMove
 * slides a token from such an arrow to the last free cell before the first token in its line.
 * IsWinningMove and CalculateScore read the grid afresh on each call, so no cached state has to be
 * kept in step with a move. Copies own their grid but share the constant arrow list.
 */
#include "tests/core/reference/ReferenceBoard.h"

#include "game/core/Constants.h"

#include <stdexcept>

namespace game::reference {

using Enums::ArrowType;
using Enums::TokenOwner;
using Enums::TurnType;

// The column count comes from the first row, so the rows must have equal length; an empty grid
// gives 0 by 0. Members are initialised in their declared order, so both counts are ready when the
// arrow list is built from them.
ReferenceBoard::ReferenceBoard(const std::vector<std::vector<int>>& fields2DArray)
    : _gameBoard(fields2DArray), _rowsCount(static_cast<int>(fields2DArray.size())),
      _columnsCount(fields2DArray.empty() ? 0 : static_cast<int>(fields2DArray[0].size())),
      _sceneArrows(std::make_shared<const std::vector<Move>>(SceneArrows(_rowsCount, _columnsCount))) {}

// Lists top, bottom, left and right arrows in that order, and GetValidMoves keeps it. A 6 x 7
// board gives 7 + 7 + 6 + 6 = 26 arrows; each corner cell appears under two of them.
std::vector<Move> ReferenceBoard::SceneArrows(int rowsCount, int columnsCount) {
    std::vector<Move> arrows;
    for (int c = 0; c < columnsCount; ++c) {
        arrows.emplace_back(ArrowType::TopColumn, Coords(0, c));
    }
    for (int c = 0; c < columnsCount; ++c) {
        arrows.emplace_back(ArrowType::BottomColumn, Coords(rowsCount - 1, c));
    }
    for (int r = 0; r < rowsCount; ++r) {
        arrows.emplace_back(ArrowType::LeftRow, Coords(r, 0));
    }
    for (int r = 0; r < rowsCount; ++r) {
        arrows.emplace_back(ArrowType::RightRow, Coords(r, columnsCount - 1));
    }
    return arrows;
}

// Depends on the numeric order of the enum: values below 2 are taken as column arrows, the rest as
// row arrows.
bool ReferenceBoard::ShouldSearchFieldInColumn(ArrowType arrowType) {
    return static_cast<int>(arrowType) < 2;
}

// Walks the whole grid row by row but looks only at cells of the chosen line, so a column is met
// from top to bottom and a row from left to right. The first token ends the walk, which keeps free
// cells behind it out of the list.
std::vector<Coords> ReferenceBoard::FindField(int columnRowIndex, ArrowType arrowType) const {
    std::vector<Coords> candidates;
    for (int r = 0; r < _rowsCount; ++r) {
        for (int c = 0; c < _columnsCount; ++c) {
            const bool inLine =
                ShouldSearchFieldInColumn(arrowType) ? c == columnRowIndex : r == columnRowIndex;
            if (!inLine) {
                continue;
            }
            if (_gameBoard[r][c] != 0) {
                return candidates;
            }
            candidates.emplace_back(r, c);
        }
    }
    return candidates;
}

// The same walk from the last cell backwards, for tokens that enter from the bottom or the right.
std::vector<Coords> ReferenceBoard::FindFieldReverse(int columnRowIndex, ArrowType arrowType) const {
    std::vector<Coords> candidates;
    for (int r = _rowsCount - 1; r >= 0; --r) {
        for (int c = _columnsCount - 1; c >= 0; --c) {
            const bool inLine =
                ShouldSearchFieldInColumn(arrowType) ? c == columnRowIndex : r == columnRowIndex;
            if (!inLine) {
                continue;
            }
            if (_gameBoard[r][c] != 0) {
                return candidates;
            }
            candidates.emplace_back(r, c);
        }
    }
    return candidates;
}

// The candidates run from the arrow inwards, so the last one is where the token stops. In a column
// of six with its first token in row 4, the top arrow yields rows 0 to 3 and the token lands in
// row 3. An empty list means that the border cell is taken.
Coords ReferenceBoard::GetBestField(ArrowType arrowType, int columnRowIndex) const {
    const bool forwards = arrowType == ArrowType::TopColumn || arrowType == ArrowType::LeftRow;
    const auto candidates =
        forwards ? FindField(columnRowIndex, arrowType) : FindFieldReverse(columnRowIndex, arrowType);
    if (candidates.empty()) {
        throw std::logic_error("ReferenceBoard -- the arrow's line is blocked at the arrow");
    }
    return candidates.back();
}

void ReferenceBoard::MakeMove(const Move& selectedMove, TurnType turnType) {
    // In Coords x is the row and y the column, so a column arrow takes its line from y and a row
    // arrow from x.
    const int lineIndex = ShouldSearchFieldInColumn(selectedMove.arrowType) ? selectedMove.firstFieldCoords.y
                                                                            : selectedMove.firstFieldCoords.x;
    // Throws on a blocked arrow before anything is written, so a refused move leaves the grid as
    // it was.
    const Coords field = GetBestField(selectedMove.arrowType, lineIndex);
    _gameBoard[field.x][field.y] = static_cast<int>(Constants::PLAYERS_TOKENS[turnType]);
}

bool ReferenceBoard::HasEmptyFields() const {
    for (int r = 0; r < _rowsCount; ++r) {
        for (int c = 0; c < _columnsCount; ++c) {
            if (_gameBoard[r][c] == 0) {
                return true;
            }
        }
    }
    return false;
}

ReferenceBoard ReferenceBoard::Copy() const {
    ReferenceBoard copy;
    copy._gameBoard = std::vector<std::vector<int>>(_rowsCount, std::vector<int>(_columnsCount));
    for (int r = 0; r < _rowsCount; ++r) {
        for (int c = 0; c < _columnsCount; ++c) {
            copy._gameBoard[r][c] = _gameBoard[r][c];
        }
    }
    copy._rowsCount = _rowsCount;
    copy._columnsCount = _columnsCount;
    // Only the pointer is shared. GetValidMoves dereferences it, so a copy without it could not
    // list its moves.
    copy._sceneArrows = _sceneArrows;
    return copy;
}

// Looks for four tokens of the side in a row, a column and both diagonals. Each loop stops three
// short of the edge it runs towards, so on 7 columns a row is tested from columns 0 to 3, and a
// side shorter than four skips the loop.
bool ReferenceBoard::IsWinningMove(TurnType turnType) const {
    const int piece = static_cast<int>(Constants::PLAYERS_TOKENS[turnType]);
    const auto& b = _gameBoard;
    for (int r = 0; r < _rowsCount; ++r) {
        for (int c = 0; c < _columnsCount - 3; ++c) {
            if (b[r][c] == piece && b[r][c + 1] == piece && b[r][c + 2] == piece && b[r][c + 3] == piece) {
                return true;
            }
        }
    }
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 0; c < _columnsCount; ++c) {
            if (b[r][c] == piece && b[r + 1][c] == piece && b[r + 2][c] == piece && b[r + 3][c] == piece) {
                return true;
            }
        }
    }
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 0; c < _columnsCount - 3; ++c) {
            if (b[r][c] == piece && b[r + 1][c + 1] == piece && b[r + 2][c + 2] == piece &&
                b[r + 3][c + 3] == piece) {
                return true;
            }
        }
    }
    // Starts at column 3 because this diagonal runs to the left, down to c - 3.
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 3; c < _columnsCount; ++c) {
            if (b[r][c] == piece && b[r + 1][c - 1] == piece && b[r + 2][c - 2] == piece &&
                b[r + 3][c - 3] == piece) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Move> ReferenceBoard::GetValidMoves() const {
    std::vector<Move> moves;
    for (const Move& arrow : *_sceneArrows) {
        // An empty border cell is exactly what GetBestField needs to find a landing cell, so moves
        // from this list do not throw.
        if (_gameBoard[arrow.firstFieldCoords.x][arrow.firstFieldCoords.y] == 0) {
            moves.push_back(arrow);
        }
    }
    return moves;
}

// Adds a bonus for the side's tokens in the centre column to the value of each window of four in
// columns, rows and both diagonals. The sum stays an integer until the end, so rounding cannot
// depend on the order of adding.
float ReferenceBoard::CalculateScore(TurnType turnType) const {
    const TokenOwner piece = Constants::PLAYERS_TOKENS[turnType];
    const int p = static_cast<int>(piece);
    int score = 0;

    // Integer division: 7 columns give column 3, the true middle, while 4 columns give column 2,
    // the right one of the middle pair.
    const int centre = _columnsCount / 2;
    int centreCount = 0;
    for (int r = 0; r < _rowsCount; ++r) {
        if (_gameBoard[r][centre] == p) {
            ++centreCount;
        }
    }
    score += centreCount * Constants::CENTER_COLUMN_SCORE_MULTIPLIER;

    for (int c = 0; c < _columnsCount; ++c) {
        std::vector<int> column;
        for (int r = 0; r < _rowsCount; ++r) {
            column.push_back(_gameBoard[r][c]);
        }
        // The bound of three short fits a WINDOW_SIZE of 4: with 6 rows the starts are 0 to 2, and
        // the last window ends at the column's end. A larger size would read past it.
        for (int s = 0; s < _rowsCount - 3; ++s) {
            std::vector<int> window(column.begin() + s, column.begin() + s + Constants::WINDOW_SIZE);
            score += EvaluateWindow(window, piece);
        }
    }

    for (int r = 0; r < _rowsCount; ++r) {
        std::vector<int> row;
        for (int c = 0; c < _columnsCount; ++c) {
            row.push_back(_gameBoard[r][c]);
        }
        for (int s = 0; s < _columnsCount - 3; ++s) {
            std::vector<int> window(row.begin() + s, row.begin() + s + Constants::WINDOW_SIZE);
            score += EvaluateWindow(window, piece);
        }
    }

    const Vector2 diagonalRight(Constants::VECTOR_DIAGONAL_RIGHT.x, Constants::VECTOR_DIAGONAL_RIGHT.y);
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 0; c < _columnsCount - 3; ++c) {
            score += EvaluateWindow(GetDiagonal(r, c, diagonalRight), piece);
        }
    }
    for (int r = 0; r < _rowsCount - 3; ++r) {
        for (int c = 3; c < _columnsCount; ++c) {
            score += EvaluateWindow(GetDiagonal(r, c, Constants::NEGATIVE_SLOPED_DIAGONAL), piece);
        }
    }
    return static_cast<float>(score);
}

// Counts own, empty and opposing cells, then rewards the side's chances and subtracts the
// opponent's. A window of four holding both colours matches no branch and scores 0, and so does
// one with four opposing tokens.
int ReferenceBoard::EvaluateWindow(const std::vector<int>& window, TokenOwner playerPiece) {
    const int own = static_cast<int>(playerPiece);
    const int opposing =
        static_cast<int>(playerPiece == TokenOwner::Opponent ? TokenOwner::Player : TokenOwner::Opponent);
    int a = 0;
    int e = 0;
    int o = 0;
    for (const int cell : window) {
        if (cell == own) {
            ++a;
        }
        if (cell == 0) {
            ++e;
        }
        if (cell == opposing) {
            ++o;
        }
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
        // With two empty cells at the ends the opposing pair sits together in the middle, open on
        // both sides. Pairs placed otherwise, such as token, empty, empty, token, take the other
        // penalty.
        if (window[0] == 0 && window[window.size() - 1] == 0) {
            score -= Constants::TWO_OPPONENTS_TOKENS_IN_ROW_WITH_EMPTY_SIDES_SCORE;
        } else {
            score -= Constants::TWO_OPPONENTS_TOKENS_IN_ROW_SCORE;
        }
    }
    return score;
}

// Takes up to four steps from (x, y). A negative coordinate ends the walk, while a step past the
// bottom or right edge is only skipped, so the list can be shorter than four when the start leaves
// too little room.
std::vector<int> ReferenceBoard::GetDiagonal(int x, int y, Vector2 direction) const {
    const int dx = static_cast<int>(direction.x);
    const int dy = static_cast<int>(direction.y);
    std::vector<int> values;
    for (int i = 0; i < 4; ++i) {
        if (x < 0 || y < 0) {
            break;
        }
        if (x < _rowsCount && y < _columnsCount) {
            values.push_back(_gameBoard[x][y]);
        }
        x += dx;
        y += dy;
    }
    return values;
}

} // namespace game::reference
