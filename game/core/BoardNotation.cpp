/*
 * Converts between a Board and its one-line text. Parse splits the text into row slices and checks
 * their number, then checks each row's length and maps its characters to owners, throwing
 * BoardNotationError at the first mismatch. Format walks the board the other way through ToChar,
 * so its text reads back with Parse when the same row and column counts are passed.
 */
#include "game/core/BoardNotation.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace game {

using Enums::TokenOwner;

namespace {

// Printable characters appear in quotes and others as hex, so a stray newline shows as byte 0x0A.
// The casts to unsigned char matter because isprint is undefined for negative values other than
// EOF.
std::string Quote(char character) {
    if (std::isprint(static_cast<unsigned char>(character))) {
        return std::string("'") + character + "'";
    }
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(character));
    return std::string("byte ") + code;
}

} // namespace

Board BoardNotation::Parse(std::string_view text, int rowsCount, int columnsCount) {
    const std::string shape = std::to_string(rowsCount) + " rows of " + std::to_string(columnsCount) +
                              " cells separated by '" + ROW_SEPARATOR + "'";
    if (text.empty()) {
        throw BoardNotationError("the board is empty: expected " + shape);
    }

    std::vector<std::string_view> rows;
    // Each separator closes one slice and opens another, so n separators give n + 1 rows: "Y./"
    // yields "Y." and an empty second row. The slices point into text and copy no characters.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(ROW_SEPARATOR, start);
        rows.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (static_cast<int>(rows.size()) != rowsCount) {
        throw BoardNotationError("the board has " + std::to_string(rows.size()) +
                                 (rows.size() == 1 ? " row" : " rows") + ": expected " + shape);
    }

    Board board(rowsCount, columnsCount);
    for (int r = 0; r < rowsCount; ++r) {
        const std::string_view row = rows[r];
        if (static_cast<int>(row.size()) != columnsCount) {
            throw BoardNotationError("row " + std::to_string(r) + " has " + std::to_string(row.size()) +
                                     " cells: expected " + std::to_string(columnsCount));
        }
        for (int c = 0; c < columnsCount; ++c) {
            TokenOwner owner;
            switch (row[c]) {
            case EMPTY:
                owner = TokenOwner::None;
                break;
            case PLAYER:
                owner = TokenOwner::Player;
                break;
            case OPPONENT:
                owner = TokenOwner::Opponent;
                break;
            // Throwing here also guarantees that owner is assigned whenever SetCell is reached.
            default:
                throw BoardNotationError("row " + std::to_string(r) + ", column " + std::to_string(c) +
                                         ": unexpected character " + Quote(row[c]) + " (use '" + EMPTY +
                                         "', '" + PLAYER + "' or '" + OPPONENT + "')");
            }
            board.SetCell({r, c}, owner);
        }
    }
    return board;
}

char BoardNotation::ToChar(TokenOwner owner) {
    switch (owner) {
    case TokenOwner::Player:
        return PLAYER;
    case TokenOwner::Opponent:
        return OPPONENT;
    // None, like a value without a case, leaves the switch and becomes EMPTY.
    case TokenOwner::None:
        break;
    }
    return EMPTY;
}

std::string BoardNotation::Format(const Board& board) {
    std::string text;
    for (int r = 0; r < board.GetRowsCount(); ++r) {
        // The separator goes before each row but the first; a trailing one would make Parse count
        // an extra empty row.
        if (r > 0) {
            text += ROW_SEPARATOR;
        }
        for (int c = 0; c < board.GetColumnsCount(); ++c) {
            text += ToChar(board.GetCell({r, c}));
        }
    }
    return text;
}

} // namespace game
