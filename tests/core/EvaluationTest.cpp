// The static score of a position: lines of four and the centre column.
#include "game/core/Board.h"
#include "game/core/BoardNotation.h"
#include "game/core/WindowScoreTable.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using Enums::TokenOwner;
using Enums::TurnType;

constexpr int E = 0; // empty
constexpr int Y = 1; // the player's token
constexpr int R = 2; // the computer's token

TEST(EvaluateWindow, ScoresEveryKindOfLine) {
    struct Case {
        std::array<int, 4> window;
        int forOpponent;
        int forPlayer;
    };
    const std::vector<Case> cases{
        {{R, R, R, R}, 100, 0}, {{R, R, E, R}, 5, -6}, {{E, R, R, R}, 5, -6},
        {{R, E, R, E}, 2, -2},  {{E, R, R, E}, 2, -5}, // the open pair: both ends empty
        {{R, R, E, E}, 2, -2},  {{E, E, R, R}, 2, -2}, {{R, E, E, R}, 2, -2}, // ends taken, not an open pair
        {{Y, Y, Y, Y}, 0, 100}, {{Y, E, Y, Y}, -6, 5}, {{E, Y, Y, E}, -5, 2},
        {{Y, E, Y, E}, -2, 2},  {{R, E, E, E}, 0, 0},  {{E, E, E, E}, 0, 0},
        {{R, Y, E, E}, 0, 0},   {{R, R, R, Y}, 0, 0},  {{Y, Y, R, R}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.window[0]) + std::to_string(c.window[1]) +
                                  std::to_string(c.window[2]) + std::to_string(c.window[3]);
        EXPECT_EQ(Board::EvaluateWindow(c.window, TokenOwner::Opponent), c.forOpponent) << label;
        EXPECT_EQ(Board::EvaluateWindow(c.window, TokenOwner::Player), c.forPlayer) << label;
    }
    // Any piece but the computer's counts the computer's tokens as the opposing ones; asked for the empty
    // piece, the empty cells count as its own (+2 for two of them) besides the open pair (-5).
    const std::array<int, 4> openPair{E, R, R, E};
    EXPECT_EQ(Board::EvaluateWindow(openPair, TokenOwner::None), 2 - 5);
}

// The table the board and search read must hold what EvaluateWindow says for every possible line.
TEST(EvaluateWindow, AgreesWithTheLookUpTableForAllLines) {
    for (int code = 0; code < WindowScoreTable::CODES_COUNT; ++code) {
        std::array<int, 4> cells{};
        int rest = code;
        for (int& cell : cells) {
            cell = rest % 3;
            rest /= 3;
        }
        EXPECT_EQ(WindowScoreTable::Get(TokenOwner::Opponent, code),
                  Board::EvaluateWindow(cells, TokenOwner::Opponent));
        EXPECT_EQ(WindowScoreTable::Get(TokenOwner::Player, code),
                  Board::EvaluateWindow(cells, TokenOwner::Player));
    }
}

TEST(CalculateScore, AddsTheCentreColumnAndEveryLine) {
    struct Case {
        const char* board;
        float forOpponent;
        float forPlayer;
    };
    const std::vector<Case> cases{
        {"......./......./......./......./......./.......", 0, 0},
        // A single token in the centre column: its bonus only.
        {"......./......./......./......./......./...R...", 2, 0},
        // Three in a row, fourth cell free: +5 for that line, +2 for the line holding two of them.
        {"......./......./......./......./......./RRR....", 7, -8},
        // Two of the player's in the middle of the bottom row: -2, -5 (open pair) and -2.
        {"......./......./......./......./......./..YY...", -9, 2 + 2 + 2 + 2},
        // Four of the player's: that line scores nothing for the computer, the overlapping ones do.
        {"......./......./......./......./......./YYYY...", -8, 100 + 5 + 2 + 2},
    };
    for (const auto& c : cases) {
        const Board board = BoardNotation::Parse(c.board);
        EXPECT_EQ(board.CalculateScore(TurnType::OpponentTurn), c.forOpponent) << c.board;
        EXPECT_EQ(board.CalculateScore(TurnType::PlayerTurn), c.forPlayer) << c.board;
    }
}

TEST(CalculateScore, FindsTheCentreColumnOfAnyWidth) {
    // One token per column in the top row of a 4-row board: only the centre one scores.
    struct Case {
        int columns;
        int centre;
    };
    for (const Case c : {Case{7, 3}, Case{6, 3}, Case{5, 2}, Case{4, 2}, Case{1, 0}}) {
        Board board(4, c.columns);
        board.SetCell({0, c.centre}, TokenOwner::Opponent);
        EXPECT_EQ(board.CalculateScore(TurnType::OpponentTurn), 2) << c.columns << " columns";
    }
}

TEST(CalculateScore, AShortGridHasNoVerticalOrDiagonalLines) {
    // Three stacked tokens in the centre column of a 3-row grid: the bonus, and no vertical line.
    Board board(3, 4);
    for (int r = 0; r < 3; ++r) {
        board.SetCell({r, 2}, TokenOwner::Opponent);
    }
    EXPECT_EQ(board.CalculateScore(TurnType::OpponentTurn), 6);

    // The same column of a 4-row grid forms a vertical line with three of four: +5.
    Board taller(4, 4);
    for (int r = 0; r < 3; ++r) {
        taller.SetCell({r, 2}, TokenOwner::Opponent);
    }
    EXPECT_EQ(taller.CalculateScore(TurnType::OpponentTurn), 6 + 5);
}

TEST(GetDiagonal, SkipsCellsPastTheFarEdgesAndStopsAtNegativeOnes) {
    const Board board = BoardNotation::Parse("R....../.Y...../..R..../...Y.../....R../.....YR");
    const Vector2 down{1, 1};
    const Vector2 downLeft{1, -1};
    EXPECT_EQ(board.GetDiagonal(0, 0, down), (std::vector<int>{R, Y, R, Y}));
    EXPECT_EQ(board.GetDiagonal(4, 4, down), (std::vector<int>{R, Y}));
    EXPECT_EQ(board.GetDiagonal(5, 5, {0.9f, 1.5f}), (std::vector<int>{Y, R})); // steps truncate to (0, 1)
    EXPECT_EQ(board.GetDiagonal(2, 1, downLeft), (std::vector<int>{E, E}));
    EXPECT_EQ(board.GetDiagonal(-1, 3, down), std::vector<int>{});
    EXPECT_EQ(board.GetDiagonal(3, 3, {-1, -1}), (std::vector<int>{Y, R, Y, R}));
}

} // namespace
} // namespace game
