// The fast search against the reference search, position by position: the same move, the same score and
// the same random draws consumed, at every difficulty.
#include "game/core/MinMaxAlgorithm.h"
#include "game/core/Randomizer.h"
#include "tests/core/reference/PositionCorpus.h"
#include "tests/core/reference/ReferenceMinMaxAlgorithm.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace game {
namespace {

using Enums::AIDifficulty;
using reference::PositionCorpus;
using reference::ReferenceMinMaxAlgorithm;

constexpr int SHARDS = 20;

// The whole corpus in an optimised build; a slice of it under the sanitizers or without optimisation,
// where the reference search is tens of times slower. EDGEWISE_ORACLE_CORPUS overrides both.
std::size_t CorpusSize() {
    if (const char* size = std::getenv("EDGEWISE_ORACLE_CORPUS")) {
        return std::stoul(size);
    }
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    return 2000;
#else
    return 10'000;
#endif
}

std::string Describe(const std::optional<Move>& move) {
    if (!move) {
        return "none";
    }
    return std::string(Enums::GetEnumName(move->arrowType)) + " " + std::to_string(move->GetLineIndex());
}

std::string Describe(const Board& board) {
    std::string text;
    for (int r = 0; r < board.GetRowsCount(); ++r) {
        text += r ? "/" : "";
        for (int c = 0; c < board.GetColumnsCount(); ++c) {
            text += ".YR"[static_cast<int>(board.GetCell({r, c}))];
        }
    }
    return text;
}

struct Outcome {
    SearchResult result;
    // The next raw draw of the random source after the search: equal only when both searches drew alike.
    Randomizer::Engine::result_type nextDraw;
};

template <typename Searcher> Outcome RunSeeded(std::uint64_t seed, Searcher&& search) {
    Randomizer::SetSeed(seed);
    Outcome outcome{search(), 0};
    outcome.nextDraw = Randomizer::GetEngine()();
    return outcome;
}

void ExpectSameSearch(const Board& board, int depth, float alpha, float beta, bool maximizing,
                      AIDifficulty difficulty, std::uint64_t seed, const std::string& label) {
    const auto referenceBoard = PositionCorpus::ToReference(board);
    const Outcome expected = RunSeeded(seed, [&] {
        return ReferenceMinMaxAlgorithm::FindBestMove(referenceBoard, depth, alpha, beta, maximizing,
                                                      difficulty);
    });
    const Outcome actual = RunSeeded(seed, [&] {
        return MinMaxAlgorithm::FindBestMove(board, depth, alpha, beta, maximizing, difficulty);
    });
    const std::string context = label + " " + std::string(Enums::GetEnumName(difficulty)) + " depth " +
                                std::to_string(depth) + " board " + Describe(board);
    EXPECT_EQ(Describe(actual.result.move), Describe(expected.result.move)) << context;
    EXPECT_EQ(actual.result.score, expected.result.score) << context;
    EXPECT_EQ(actual.nextDraw, expected.nextDraw) << "random draws differ: " << context;
}

class SearchMatchesReference : public ::testing::TestWithParam<int> {};

TEST_P(SearchMatchesReference, OnEveryCorpusPositionAtEveryDifficulty) {
    const std::size_t size = CorpusSize();
    const std::size_t shard = static_cast<std::size_t>(GetParam());
    const std::size_t first = size * shard / SHARDS;
    const std::size_t last = size * (shard + 1) / SHARDS;
    constexpr float INF = std::numeric_limits<float>::infinity();
    for (std::size_t i = first; i < last; ++i) {
        const Board board = PositionCorpus::Make(i);
        for (const AIDifficulty difficulty : {AIDifficulty::Easy, AIDifficulty::Medium, AIDifficulty::Hard}) {
            const std::uint64_t seed = i * 3 + static_cast<std::uint64_t>(difficulty);
            ExpectSameSearch(board, Constants::AI_SIMULATION_DEPTH[difficulty], -INF, INF, true, difficulty,
                             seed, "position " + std::to_string(i));
        }
        if (::testing::Test::HasFailure()) {
            return; // one failing position says enough; do not flood the log
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SearchMatchesReference, ::testing::Range(0, SHARDS));

// The corpus holds the positions it promises, so that passing it means something.
TEST(SearchCorpus, HoldsDecidedNearlyFullAndThreatenedPositions) {
    const std::size_t size = CorpusSize();
    std::size_t decided = 0;
    std::size_t computerCanWin = 0;
    std::size_t playerThreatens = 0;
    std::size_t nearlyFull = 0;
    std::size_t fewOpenArrows = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const Board board = PositionCorpus::Make(i);
        const auto moves = board.GetValidMoves();
        if (board.IsWinningMove(Enums::TurnType::PlayerTurn) ||
            board.IsWinningMove(Enums::TurnType::OpponentTurn) || moves.empty()) {
            ++decided;
            continue;
        }
        computerCanWin += PositionCorpus::HasImmediateWin(board, Enums::TurnType::OpponentTurn);
        playerThreatens += PositionCorpus::HasImmediateWin(board, Enums::TurnType::PlayerTurn);
        nearlyFull += std::popcount(board.GetTokens(Enums::TokenOwner::None)) <= 8;
        fewOpenArrows += moves.size() <= 4;
    }
    EXPECT_GT(decided, size / 20);
    EXPECT_GT(computerCanWin, size / 4);
    EXPECT_GT(playerThreatens, size / 4);
    EXPECT_GT(nearlyFull, size / 25);
    EXPECT_GT(fewOpenArrows, size / 10);
}

// The search also takes other depths, windows and a minimising root; the bots never ask for those, but the
// search must still be the same search.
TEST(SearchMatchesReference, WithOtherDepthsWindowsAndRoots) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    struct Case {
        int depth;
        float alpha;
        float beta;
        bool maximizing;
        AIDifficulty difficulty;
    };
    const std::array<Case, 8> cases{{
        {0, -INF, INF, true, AIDifficulty::Hard},
        {1, -INF, INF, false, AIDifficulty::Medium},
        {2, -INF, INF, false, AIDifficulty::Easy},
        {3, -INF, INF, false, AIDifficulty::Hard},
        {3, -10, 10, true, AIDifficulty::Medium},
        {2, 5, 5, true, AIDifficulty::Hard},
        {3, -INF, INF, true, AIDifficulty::Easy},
        {4, -INF, INF, true, AIDifficulty::None},
    }};
    const std::size_t positions = CorpusSize() >= 10'000 ? 100 : 10;
    for (std::size_t i = 0; i < positions; ++i) {
        const Board board = PositionCorpus::Make(1'000'000 + i);
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            ExpectSameSearch(board, c.depth, c.alpha, c.beta, c.maximizing, c.difficulty, i * 100 + k,
                             "case " + std::to_string(k) + " position " + std::to_string(i));
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// The board takes any grid of up to 64 cells, and the fast search leans on the grid's shape (lines through
// a cell, cells that serve two or three arrows, a mask with every bit set): other shapes must search alike.
TEST(SearchMatchesReference, OnOtherGridSizes) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    struct Size {
        int rows;
        int columns;
    };
    const std::array<Size, 8> sizes{{{1, 5}, {2, 3}, {3, 4}, {4, 4}, {5, 6}, {7, 6}, {8, 8}, {4, 16}}};
    std::mt19937_64 engine(0x512E5);
    for (const Size size : sizes) {
        for (int position = 0; position < 8; ++position) {
            // Fill each cell with the same chance, from nearly empty to nearly full.
            const double fill = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
            Board board(size.rows, size.columns);
            for (int r = 0; r < size.rows; ++r) {
                for (int c = 0; c < size.columns; ++c) {
                    if (std::uniform_real_distribution<double>(0.0, 1.0)(engine) < fill) {
                        board.SetCell({r, c},
                                      engine() % 2 ? Enums::TokenOwner::Player : Enums::TokenOwner::Opponent);
                    }
                }
            }
            const std::string label = std::to_string(size.rows) + " x " + std::to_string(size.columns) + " " +
                                      std::to_string(position);
            for (const bool maximizing : {true, false}) {
                for (const AIDifficulty difficulty :
                     {AIDifficulty::Easy, AIDifficulty::Medium, AIDifficulty::Hard}) {
                    // The reference is slow on the largest grids; depth 2 already crosses every node kind.
                    const int maxDepth = size.rows * size.columns > 42 ? 2 : 3;
                    for (int depth = 0; depth <= maxDepth; ++depth) {
                        ExpectSameSearch(board, depth, -INF, INF, maximizing, difficulty, engine(), label);
                    }
                }
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace game
