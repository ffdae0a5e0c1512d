// The computer's choice of move: wins, blocks, tie-breaks, terminal positions and the difficulties.
#include "game/core/MinMaxAlgorithm.h"

#include "game/core/BoardNotation.h"
#include "game/core/Randomizer.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace game {
namespace {

using Enums::AIDifficulty;
using Enums::ArrowType;
using Enums::TurnType;

constexpr float INF = std::numeric_limits<float>::infinity();

Move ArrowMove(ArrowType type, int line) {
    return Board().GetGeometry().GetArrow(type, line).move;
}

bool PlayerCanWinAtOnce(const Board& board) {
    for (const Move& move : board.GetValidMoves()) {
        Board next = board;
        next.MakeMove(move, TurnType::PlayerTurn);
        if (next.IsWinningMove(TurnType::PlayerTurn)) {
            return true;
        }
    }
    return false;
}

TEST(MinMaxAlgorithm, MediumTakesTheFirstImmediateWinInArrowOrder) {
    // Three red tokens at the bottom left: TopColumn 3 and RightRow 5 both complete the row in (5, 3), and
    // TopColumn 3 comes first in the arrow order.
    const Board board = BoardNotation::Parse("......./......./......./......./......./RRR....");
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
        Randomizer::SetSeed(seed);
        const SearchResult result = MinMaxAlgorithm::FindBestMove(board, AIDifficulty::Medium);
        EXPECT_EQ(result.move, ArrowMove(ArrowType::TopColumn, 3));
        EXPECT_EQ(result.score, Constants::AI_WINNING_MOVE_SCORE);
    }
}

TEST(MinMaxAlgorithm, HardTakesTheFirstMoveThatForcesAWin) {
    // The same threat: Hard sees wins in one and in three alike and takes the first winning value in arrow
    // order, which must be a move after which the computer still wins.
    const Board board = BoardNotation::Parse("......./......./......./......./......./RRR....");
    Randomizer::SetSeed(1);
    const SearchResult result = MinMaxAlgorithm::FindBestMove(board, AIDifficulty::Hard);
    EXPECT_EQ(result.score, Constants::AI_WINNING_MOVE_SCORE);
    ASSERT_TRUE(result.move);
    // Nothing earlier in the arrow order wins by force: each earlier move has a reply that holds.
    for (const Move& move : board.GetValidMoves()) {
        if (move == *result.move) {
            break;
        }
        Board next = board;
        next.MakeMove(move, TurnType::OpponentTurn);
        EXPECT_LT(MinMaxAlgorithm::FindBestMove(next, 2, -INF, INF, false, AIDifficulty::Hard).score,
                  Constants::AI_WINNING_MOVE_SCORE);
    }
}

TEST(MinMaxAlgorithm, MediumAndHardBlockAThreat) {
    // The player threatens a row, a column and a diagonal; the computer cannot win at once.
    const char* positions[] = {
        "......./......./......./......./......./YYY.R.R",
        "......./......./......./Y....../Y..R.../Y..R...",
        "......./......./......./..YR.../.YRY.../YRYR...",
    };
    for (const char* text : positions) {
        const Board board = BoardNotation::Parse(text);
        ASSERT_TRUE(PlayerCanWinAtOnce(board)) << text;
        for (const AIDifficulty difficulty : {AIDifficulty::Medium, AIDifficulty::Hard}) {
            Randomizer::SetSeed(7);
            const SearchResult result = MinMaxAlgorithm::FindBestMove(board, difficulty);
            ASSERT_TRUE(result.move) << text;
            Board next = board;
            next.MakeMove(*result.move, TurnType::OpponentTurn);
            EXPECT_FALSE(PlayerCanWinAtOnce(next)) << text << " " << Enums::GetEnumName(difficulty);
            EXPECT_GT(result.score, Constants::PLAYER_WINNING_MOVE_SCORE) << text;
        }
    }
}

TEST(MinMaxAlgorithm, AFinishedRootGivesItsScoreAndARandomMove) {
    struct Case {
        const char* board;
        float score;
        bool hasMove;
    };
    const Case cases[] = {
        {"......./......./......./......./......./YYYY...", Constants::PLAYER_WINNING_MOVE_SCORE, true},
        {"......./......./......./......./......./RRRRYYY", Constants::AI_WINNING_MOVE_SCORE, true},
        // Both lines at once count as the computer's.
        {"Y....../Y....../Y....../Y....../......./RRRR...", Constants::AI_WINNING_MOVE_SCORE, true},
        {"YRYRYRY/R.....R/Y.....Y/R.....R/Y.....Y/RYRYRYR", 0, false},
    };
    for (const auto& c : cases) {
        const Board board = BoardNotation::Parse(c.board);
        std::set<std::string> moves;
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            Randomizer::SetSeed(seed);
            const SearchResult result = MinMaxAlgorithm::FindBestMove(board, AIDifficulty::Hard);
            EXPECT_EQ(result.score, c.score) << c.board;
            EXPECT_EQ(result.move.has_value(), c.hasMove) << c.board;
            if (result.move) {
                moves.insert(std::string(Enums::GetEnumName(result.move->arrowType)) +
                             std::to_string(result.move->GetLineIndex()));
            }
        }
        if (c.hasMove) {
            EXPECT_GT(moves.size(), 5u) << "the move should be drawn at random: " << c.board;
        }
    }
}

TEST(MinMaxAlgorithm, ASingleOpenArrowIsPlayedAtEveryDifficulty) {
    // Only (0, 3) is free on the border, and only TopColumn 3 enters there.
    const Board board = BoardNotation::Parse("YRY.RYR/R.....R/Y.....Y/R.....R/Y.....Y/RYRYRYR");
    ASSERT_EQ(board.GetValidMoves().size(), 1u);
    for (const AIDifficulty difficulty : {AIDifficulty::Easy, AIDifficulty::Medium, AIDifficulty::Hard}) {
        for (std::uint64_t seed = 0; seed < 10; ++seed) {
            Randomizer::SetSeed(seed);
            EXPECT_EQ(MinMaxAlgorithm::FindBestMove(board, difficulty).move,
                      ArrowMove(ArrowType::TopColumn, 3));
        }
    }
}

TEST(MinMaxAlgorithm, MediumAndHardDoNotDependOnTheSeed) {
    const Board board = BoardNotation::Parse("......./......./...Y.../...R.../..YRY../.RYRYR.");
    for (const AIDifficulty difficulty : {AIDifficulty::Medium, AIDifficulty::Hard}) {
        Randomizer::SetSeed(0);
        const SearchResult first = MinMaxAlgorithm::FindBestMove(board, difficulty);
        for (std::uint64_t seed = 1; seed < 20; ++seed) {
            Randomizer::SetSeed(seed);
            EXPECT_EQ(MinMaxAlgorithm::FindBestMove(board, difficulty), first);
        }
    }
}

TEST(MinMaxAlgorithm, EasyOnlySometimesKeepsTheBetterMove) {
    // The winning move, TopColumn 3, comes after several improvements, each kept only on a coin toss.
    const Board board = BoardNotation::Parse("......./......./......./......./......./RRR....");
    int wins = 0;
    std::set<std::string> moves;
    constexpr int DRAWS = 400;
    for (int seed = 0; seed < DRAWS; ++seed) {
        Randomizer::SetSeed(static_cast<std::uint64_t>(seed));
        const SearchResult result = MinMaxAlgorithm::FindBestMove(board, AIDifficulty::Easy);
        ASSERT_TRUE(result.move);
        moves.insert(std::string(Enums::GetEnumName(result.move->arrowType)) +
                     std::to_string(result.move->GetLineIndex()));
        wins += result.score == Constants::AI_WINNING_MOVE_SCORE;
        if (result.score == -INF) {
            continue; // every coin toss refused: a random move
        }
        Board next = board;
        next.MakeMove(*result.move, TurnType::OpponentTurn);
        const float expected = next.IsWinningMove(TurnType::OpponentTurn)
                                   ? Constants::AI_WINNING_MOVE_SCORE
                                   : next.CalculateScore(TurnType::OpponentTurn);
        EXPECT_EQ(result.score, expected) << "the score must be that of the move returned";
    }
    EXPECT_GT(wins, DRAWS / 5);
    EXPECT_LT(wins, DRAWS - DRAWS / 5);
    EXPECT_GT(moves.size(), 3u);
}

TEST(MinMaxAlgorithm, RefusesWhatItCannotSearch) {
    const Board board;
    EXPECT_THROW(MinMaxAlgorithm::FindBestMove(board, AIDifficulty::None), std::invalid_argument);
    EXPECT_THROW(MinMaxAlgorithm::FindBestMove(board, -1, -INF, INF, true, AIDifficulty::Hard),
                 std::invalid_argument);
}

} // namespace
} // namespace game
