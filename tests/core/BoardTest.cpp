// The move rules of the board: where tokens land, which arrows are open, when a side has four in a line.
#include "game/core/Board.h"

#include "game/core/BoardNotation.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Enums::ArrowType;
using Enums::TokenOwner;
using Enums::TurnType;

Board Parse(const std::string& text) {
    return BoardNotation::Parse(text);
}

Move Arrow(ArrowType type, int line) {
    return Board().GetGeometry().GetArrow(type, line).move;
}

TEST(BoardArrows, FollowTheScenesOrderWithTheCellNextToEachArrow) {
    std::vector<Move> expected;
    for (int c = 0; c < 7; ++c) {
        expected.emplace_back(ArrowType::TopColumn, Coords(0, c));
    }
    for (int c = 0; c < 7; ++c) {
        expected.emplace_back(ArrowType::BottomColumn, Coords(5, c));
    }
    for (int r = 0; r < 6; ++r) {
        expected.emplace_back(ArrowType::LeftRow, Coords(r, 0));
    }
    for (int r = 0; r < 6; ++r) {
        expected.emplace_back(ArrowType::RightRow, Coords(r, 6));
    }
    const Board board;
    EXPECT_EQ(std::vector<Move>(board.GetAllMoves().begin(), board.GetAllMoves().end()), expected);
    EXPECT_EQ(board.GetValidMoves(), expected);
}

TEST(BoardLanding, TokensCrossAnEmptyLineToTheFarEnd) {
    const Board board;
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::TopColumn, c)), Coords(5, c));
        EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::BottomColumn, c)), Coords(0, c));
    }
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::LeftRow, r)), Coords(r, 6));
        EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::RightRow, r)), Coords(r, 0));
    }
    // The two arrows of a corner's column and row both reach the opposite corner of that line.
    EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::TopColumn, 0)), Coords(5, 0));
    EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::RightRow, 5)), Coords(5, 0));
}

TEST(BoardLanding, TokensStopBeforeTheFirstTokenInTheirWay) {
    struct Case {
        const char* board;
        Move move;
        Coords landing;
    };
    const std::vector<Case> cases{
        // One token in row 3 of column 2, reached from both ends.
        {"......./......./......./..Y..../......./.......", Arrow(ArrowType::TopColumn, 2), {2, 2}},
        {"......./......./......./..Y..../......./.......", Arrow(ArrowType::BottomColumn, 2), {4, 2}},
        // One token in column 4 of row 1, reached from both ends.
        {"......./....R../......./......./......./.......", Arrow(ArrowType::LeftRow, 1), {1, 3}},
        {"......./....R../......./......./......./.......", Arrow(ArrowType::RightRow, 1), {1, 5}},
        // Only the first cell is free: the token stays there.
        {".YRYRYR/......./......./......./......./.......", Arrow(ArrowType::LeftRow, 0), {0, 0}},
        {"......./......./......./......./......./RYRYRY.", Arrow(ArrowType::RightRow, 5), {5, 6}},
        {"...Y.../...R.../...Y.../...R.../...Y.../.......", Arrow(ArrowType::BottomColumn, 3), {5, 3}},
        // A gap behind the first token does not matter: the token never passes a token.
        {"......./......./.R...../......./......./.......", Arrow(ArrowType::BottomColumn, 1), {3, 1}},
    };
    for (const auto& c : cases) {
        Board board = Parse(c.board);
        EXPECT_EQ(board.GetLandingField(c.move), c.landing) << c.board;
        EXPECT_EQ(board.MakeMove(c.move, TurnType::OpponentTurn), c.landing) << c.board;
        EXPECT_EQ(board.GetCell(c.landing), TokenOwner::Opponent) << c.board;
    }
}

TEST(BoardLanding, OnlyTheLineOfTheArrowMatters) {
    // The board reads the column of a column arrow and the row of a row arrow; the rest of the cell is the
    // arrow's business.
    Board board;
    EXPECT_EQ(board.MakeMove(Move(ArrowType::TopColumn, {3, 4}), TurnType::PlayerTurn), Coords(5, 4));
    EXPECT_EQ(board.MakeMove(Move(ArrowType::RightRow, {2, 0}), TurnType::PlayerTurn), Coords(2, 0));
}

TEST(BoardMoves, ABlockedArrowIsNeitherValidNorPlayable) {
    // Column 0 is taken at the top only; its TopColumn arrow is blocked though five cells are free.
    Board board = Parse("Y....../......./......./......./......./.......");
    const auto moves = board.GetValidMoves();
    EXPECT_EQ(moves.size(), 24u); // the corner closes TopColumn 0 and LeftRow 0
    for (const Move& move : moves) {
        EXPECT_NE(move.firstFieldCoords, Coords(0, 0));
    }
    EXPECT_FALSE(board.GetLandingField(Arrow(ArrowType::TopColumn, 0)).has_value());
    EXPECT_THROW(board.MakeMove(Arrow(ArrowType::TopColumn, 0), TurnType::OpponentTurn), std::logic_error);
    EXPECT_EQ(board.GetLandingField(Arrow(ArrowType::BottomColumn, 0)), Coords(1, 0));
}

TEST(BoardMoves, AFullBorderLeavesNoMoveThoughInnerCellsAreEmpty) {
    Board board = Parse("YRYRYRY/R.....R/Y.....Y/R.....R/Y.....Y/RYRYRYR");
    EXPECT_TRUE(board.GetValidMoves().empty());
    EXPECT_TRUE(board.HasEmptyFields());

    Board full = Parse("YRYRYRY/RYRYRYR/YRYRYRY/RYRYRYR/YRYRYRY/RYRYRYR");
    EXPECT_FALSE(full.HasEmptyFields());
    EXPECT_TRUE(full.GetValidMoves().empty());
}

TEST(BoardMoves, OneFreeBorderCellOpensItsArrows) {
    // The free corner (0, 6) serves TopColumn 6 and RightRow 0.
    Board board = Parse("YRYRYR./R.....R/Y.....Y/R.....R/Y.....Y/RYRYRYR");
    const std::vector<Move> expected{Arrow(ArrowType::TopColumn, 6), Arrow(ArrowType::RightRow, 0)};
    EXPECT_EQ(board.GetValidMoves(), expected);
    EXPECT_EQ(board.GetLandingField(expected[0]), Coords(0, 6));
    EXPECT_EQ(board.GetLandingField(expected[1]), Coords(0, 6));
}

TEST(BoardLines, FourInALineWinsInEveryDirectionAndAtEveryEdge) {
    struct Case {
        const char* board;
        bool playerWins;
        bool opponentWins;
    };
    const std::vector<Case> cases{
        {"......./......./......./......./......./...YYYY", true, false},  // row, right edge
        {"RRRR.../......./......./......./......./.......", false, true},  // row, left edge, top
        {"......./......./......R/......R/......R/......R", false, true},  // column, bottom right
        {"Y....../Y....../Y....../Y....../......./.......", true, false},  // column, top left
        {"Y....../.Y...../..Y..../...Y.../......./.......", true, false},  // falling diagonal, top corner
        {"......./......./...R.../....R../.....R./......R", false, true},  // falling diagonal, bottom corner
        {"......R/.....R./....R../...R.../......./.......", false, true},  // rising diagonal, top corner
        {"......./......./...Y.../..Y..../.Y...../Y......", true, false},  // rising diagonal, bottom corner
        {"......./......./......./......./......./.YYYYY.", true, false},  // five count too
        {"......./......./......./......./......./YYY.YYY", false, false}, // a gap breaks the line
        {"......./......./......./......./...Y.../YYY.RRR", false, false}, // three is not enough
        {"......./......./......./......./......./YYRYRRR", false, false}, // mixed
        {"Y....../Y....../Y....../Y....../......./RRRR...", true, true},   // both at once
    };
    for (const auto& c : cases) {
        const Board board = Parse(c.board);
        EXPECT_EQ(board.IsWinningMove(TurnType::PlayerTurn), c.playerWins) << c.board;
        EXPECT_EQ(board.IsWinningMove(TurnType::OpponentTurn), c.opponentWins) << c.board;
    }
}

TEST(BoardCopy, MovesOnACopyLeaveTheOriginalAlone) {
    Board original = Parse("......./......./......./......./......./...R...");
    Board copy = original.Copy();
    copy.MakeMove(Arrow(ArrowType::TopColumn, 3), TurnType::PlayerTurn);
    EXPECT_EQ(BoardNotation::Format(original), "......./......./......./......./......./...R...");
    EXPECT_EQ(copy.GetCell({4, 3}), TokenOwner::Player);
    original.MakeMove(Arrow(ArrowType::LeftRow, 0), TurnType::OpponentTurn);
    EXPECT_EQ(copy.GetCell({0, 6}), TokenOwner::None);
}

TEST(BoardSides, SwappingExchangesEveryToken) {
    const Board board = Parse("Y....../......./......./......./......./..RRY..");
    EXPECT_EQ(BoardNotation::Format(board.WithSidesSwapped()),
              "R....../......./......./......./......./..YYR..");
}

TEST(BoardSize, OtherSizesFollowTheSameRules) {
    Board board(3, 4);
    EXPECT_EQ(board.GetAllMoves().size(), 14u);
    EXPECT_EQ(board.GetLandingField(Move(ArrowType::TopColumn, {0, 1})), Coords(2, 1));
    EXPECT_EQ(board.GetLandingField(Move(ArrowType::RightRow, {2, 3})), Coords(2, 0));
    board.SetCell({1, 0}, TokenOwner::Player);
    board.SetCell({1, 1}, TokenOwner::Player);
    board.SetCell({1, 2}, TokenOwner::Player);
    board.SetCell({1, 3}, TokenOwner::Player);
    EXPECT_TRUE(board.IsWinningMove(TurnType::PlayerTurn));

    // A single row: the cell at each end serves three arrows.
    Board row(1, 5);
    EXPECT_EQ(row.GetValidMoves().size(), 12u);
    row.SetCell({0, 0}, TokenOwner::Opponent);
    EXPECT_EQ(row.GetValidMoves().size(), 9u);
}

TEST(BoardErrors, AreReportedNotIgnored) {
    Board board;
    EXPECT_THROW(board.GetCell({6, 0}), std::out_of_range);
    EXPECT_THROW(board.SetCell({0, -1}, TokenOwner::Player), std::out_of_range);
    EXPECT_THROW(board.SetCell({0, 0}, static_cast<TokenOwner>(3)), std::invalid_argument);
    EXPECT_THROW(board.MakeMove(Move(ArrowType::TopColumn, {0, 7}), TurnType::PlayerTurn), std::out_of_range);
    EXPECT_THROW(board.MakeMove(Move(ArrowType::LeftRow, {6, 0}), TurnType::PlayerTurn), std::out_of_range);
    EXPECT_THROW(board.MakeMove(Move(static_cast<ArrowType>(4), {0, 0}), TurnType::PlayerTurn),
                 std::invalid_argument);
    EXPECT_THROW(Board(0, 7), std::invalid_argument);
    EXPECT_THROW(Board(9, 8), std::invalid_argument);
    EXPECT_THROW(Board(1, 40), std::invalid_argument); // 82 arrows
}

} // namespace
} // namespace game
