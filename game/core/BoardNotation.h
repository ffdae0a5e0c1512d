#pragma once
// The board written as text: rows top first (row 0), separated by '/', one character per cell (column 0
// at the left); messages count rows and columns from 0 as moves do. '.' empty,
// 'Y' a token of the player's side, 'R' a token of the opponent's side (the computer). The empty game
// board is "......./......./......./......./......./.......".
#include "game/core/Board.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A board text that does not describe a board; the message names the problem.
class BoardNotationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class BoardNotation {
public:
    static constexpr char EMPTY = '.';
    static constexpr char PLAYER = 'Y';
    static constexpr char OPPONENT = 'R';
    static constexpr char ROW_SEPARATOR = '/';

    BoardNotation() = delete;

    // Reads a board of exactly rowsCount rows of columnsCount cells; fails with BoardNotationError.
    static Board Parse(std::string_view text, int rowsCount = Constants::GAMEBOARD_MAX_ROWS_COUNT,
                       int columnsCount = Constants::GAMEBOARD_MAX_COLUMNS_COUNT);

    static std::string Format(const Board& board);

    static char ToChar(Enums::TokenOwner owner);
};

} // namespace game
