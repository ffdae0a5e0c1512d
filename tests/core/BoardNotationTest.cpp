// Boards written as text: rows top first, '/' between rows, '.', 'Y' and 'R' for the cells.
#include "game/core/BoardNotation.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using Enums::TokenOwner;

// Checks that board text becomes the right cells and comes back unchanged, and that malformed text
// is refused with a message saying where it is wrong. Parsing assumes 6 rows of 7 cells unless a
// size is passed, rows before columns. Rows and columns count from 0, in coordinates and messages
// alike.
TEST(BoardNotation, ReadsRowsTopFirstAndWritesThemBack) {
    const std::string text = "Y....../......./......./......./......./...R..R";
    const Board board = BoardNotation::Parse(text);
    EXPECT_EQ(board.GetCell({0, 0}), TokenOwner::Player);
    EXPECT_EQ(board.GetCell({5, 3}), TokenOwner::Opponent);
    EXPECT_EQ(board.GetCell({5, 6}), TokenOwner::Opponent);
    // A cell's bit is row * 7 + column: (5, 3) is 38 and (5, 6) is 41. The empty cells are the
    // full mask without the three tokens.
    EXPECT_EQ(board.GetTokens(TokenOwner::None),
              board.GetGeometry().GetFullMask() & ~((1ull << 0) | (1ull << 38) | (1ull << 41)));
    EXPECT_EQ(BoardNotation::Format(board), text);
    EXPECT_EQ(BoardNotation::Format(BoardNotation::Parse("YR/.R/Y.", 3, 2)), "YR/.R/Y.");
}

TEST(BoardNotation, NamesWhatIsWrongWithABadBoard) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A trailing '/' opens one more row, which has 0 cells. Letters must be upper case, and a tab
    // is reported by its byte value. The last text has seven characters in its final row, so its
    // length passes and the space itself is refused.
    const std::vector<Case> cases{
        {"", "the board is empty: expected 6 rows of 7 cells separated by '/'"},
        {"......./......./......./......./.......", "the board has 5 rows: expected 6 rows of 7 cells"},
        {"......./......./......./......./......./......./.......", "the board has 7 rows"},
        {"......./......../......./......./......./.......", "row 1 has 8 cells: expected 7"},
        {"......./......./......./......./......./", "row 5 has 0 cells: expected 7"},
        {"......./......./...x.../......./......./.......", "row 2, column 3: unexpected character 'x'"},
        {"......./......./......./......./......./.....y.", "row 5, column 5: unexpected character 'y'"},
        {"......./......./......./...\t.../......./.......", "unexpected character byte 0x09"},
        {"......./......./......./......./......./...... ", "row 5, column 6: unexpected character ' '"},
    };
    for (const auto& c : cases) {
        try {
            BoardNotation::Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const BoardNotationError& error) {
            // A substring is enough, so a case may give only the part of the message it cares
            // about.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "message: " << error.what() << "\nexpected to contain: " << c.message;
        }
    }
}

} // namespace
} // namespace game
