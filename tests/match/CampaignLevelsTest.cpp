// The campaign as shipped: thirty levels that load, fit the board, and can be won; and what happens to
// a level file that is wrong.
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "game/core/Board.h"
#include "game/core/BoardNotation.h"
#include "game/core/Constants.h"
#include "game/core/MinMaxAlgorithm.h"
#include "game/core/Randomizer.h"
#include "game/match/LevelInfoLoader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::platform::Resources;
using Enums::AIDifficulty;
using Enums::TokenOwner;
using Enums::TurnType;

// Checks the campaign from both ends: the shipped levels must load without a complaint and be
// winnable, and faulty files must be reported and skipped. ToBoard turns a loaded layout into a
// rules board, and PlayOut lets two searches finish it, so a level passes once the Hard search
// beats its computer under one of a few fixed seeds. BadLevelFiles points the shared Resources
// root at a temporary directory and matches each logged error with the file that caused it. The
// last test takes a grid through the layout and JSON and back.
constexpr int ROWS = Constants::GAMEBOARD_MAX_ROWS_COUNT;
constexpr int COLUMNS = Constants::GAMEBOARD_MAX_COLUMNS_COUNT;
// The handful of seeded games in which the Hard search must beat each level's computer once.
constexpr int SEEDS = 6;

// Indexes the grid by the full board size without checking it, so callers must first assert that
// the level's row and column counts match.
Board ToBoard(const LevelInfo& level) {
    Board board(ROWS, COLUMNS);
    const auto grid = level.board.To2DArray();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            board.SetCell({r, c}, grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    return board;
}

enum class Outcome { PlayerWon, OpponentWon, Draw };

// The player's side (searched on the board with the sides swapped) moves first, as in a campaign match.
Outcome PlayOut(Board board, AIDifficulty playerBot, AIDifficulty opponentBot) {
    TurnType side = TurnType::PlayerTurn;
    // Each move fills one cell, so ROWS * COLUMNS moves are enough for any game and the loop
    // cannot run on.
    for (int moves = 0; moves < ROWS * COLUMNS; ++moves) {
        // A grid can have empty inner cells and still no open arrow, once its border is full; that
        // counts as a draw too.
        if (board.GetValidMoves().empty() || !board.HasEmptyFields())
            return Outcome::Draw;
        const bool player = side == TurnType::PlayerTurn;
        // FindBestMove is given no side and searches for the opponent, which is why the player's
        // turn needs the swapped board. The move it returns names only an arrow and its cell, so
        // it applies unchanged to the real board below.
        const SearchResult result = MinMaxAlgorithm::FindBestMove(player ? board.WithSidesSwapped() : board,
                                                                  player ? playerBot : opponentBot);
        if (!result.move)
            return Outcome::Draw;
        board.MakeMove(*result.move, side);
        // Checking the side that just moved is enough, since a move adds no token of the other
        // side. This relies on a starting position that nobody has won yet, which the level test
        // checks before it plays.
        if (board.IsWinningMove(side))
            return player ? Outcome::PlayerWon : Outcome::OpponentWon;
        side = player ? TurnType::OpponentTurn : TurnType::PlayerTurn;
    }
    return Outcome::Draw;
}

// The bounds are inclusive: level 10 is Easy, 11 and 20 are Medium, 21 is Hard.
AIDifficulty ExpectedDifficulty(int levelID) {
    return levelID <= 10 ? AIDifficulty::Easy : levelID <= 20 ? AIDifficulty::Medium : AIDifficulty::Hard;
}

TEST(CampaignLevelsTest, TheShippedLevelsAreThirtyFairPuzzlesThatCanBeWon) {
    // Has to exist before LoadAll runs, or the loader's messages would not be captured.
    engine::Log::Capture log;
    const auto levels = LevelInfoLoader::LoadAll(Constants::LEVELS_DATA_PATH, ROWS, COLUMNS);
    // The streamed front() is evaluated only when the expectation fails, that is, when there is at
    // least one message; on the passing path the empty list is never touched.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty()) << log.Messages(LogLevel::Warning).front();
    ASSERT_EQ(levels.size(), 30u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelInfo& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(level.levelID));
        EXPECT_EQ(level.levelID, static_cast<int>(i) + Constants::FIRST_LEVEL_ID) << "IDs run without gaps";
        EXPECT_TRUE(level.IsDifficultyCorrect());
        EXPECT_EQ(level.aIDifficulty, ExpectedDifficulty(level.levelID));
        ASSERT_EQ(level.board.rowsCount, ROWS);
        ASSERT_EQ(level.board.colsCount, COLUMNS);
        const Board board = ToBoard(level);
        EXPECT_FALSE(board.IsWinningMove(TurnType::PlayerTurn)) << BoardNotation::Format(board);
        EXPECT_FALSE(board.IsWinningMove(TurnType::OpponentTurn)) << BoardNotation::Format(board);
        EXPECT_FALSE(board.GetValidMoves().empty()) << "at least one arrow is open";
        EXPECT_FALSE(level.board.IsEmpty()) << "a level starts from its own position";

        int wins = 0;
        // Stops at the first win, so later seeds cost time only on hard levels. Fixed seeds keep
        // the result the same from run to run.
        for (int seed = 1; seed <= SEEDS && wins == 0; ++seed) {
            Randomizer::SetSeed(static_cast<std::uint64_t>(seed));
            wins += PlayOut(board, AIDifficulty::Hard, level.aIDifficulty) == Outcome::PlayerWon;
        }
        EXPECT_GT(wins, 0) << "the Hard search never beats this level's computer: "
                           << BoardNotation::Format(board);
    }
}

class BadLevelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running side by side out of each other's files;
        // SetUp still removes the directory first in case an earlier run with the same ID left
        // one.
        _root = fs::temp_directory_path() / ("edgewise-levels-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "LevelsData");
        Resources::SetRoot(_root);
    }
    void TearDown() override {
        // The root outlives the test, so it is reset before the directory is deleted; otherwise
        // later tests in this process would look for resources in a directory that is gone.
        Resources::SetRoot({});
        fs::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader reads it.
        std::ofstream(_root / "LevelsData" / name) << text;
    }
    // Writes a well-formed level whose rows are empty except the last. The difficulty is a plain
    // int so that values outside the enum can be written, and rowsCount follows `rows`, so a
    // five-row level is wrong in its size alone.
    static std::string Level(int id, int difficulty, const std::string& lastRow = "0,0,0,2,0,0,0",
                             int rows = 6) {
        std::string text =
            "{\"levelID\": " + std::to_string(id) + ", \"aIDifficulty\": " + std::to_string(difficulty) +
            ", \"board\": {\"rowsCount\": " + std::to_string(rows) + ", \"colsCount\": 7, \"rows\": [";
        for (int r = 0; r < rows; ++r)
            text += std::string(r ? "," : "") + "{\"row\": [" + (r == rows - 1 ? lastRow : "0,0,0,0,0,0,0") +
                    "]}";
        return text + "]}}";
    }
    fs::path _root;
};

TEST_F(BadLevelFiles, AreNamedAndLeftOutWhileTheOthersOpenInOrder) {
    struct Case {
        const char* file;
        std::string text;
        const char* fault;
    };
    // Each entry pairs a file with text its error must contain. Only g-duplicate.json reuses an ID
    // that loads, and it expects a-first.json to have been taken before it, so the letters that
    // order the names matter.
    const std::vector<Case> cases = {
        {"b-not-json.json", "{\"levelID\": 3,", "b-not-json.json"},
        {"c-five-rows.json", Level(4, 0, "0,0,0,0,0,0,0", 5), "5 x 7"},
        {"d-short-row.json", Level(5, 0, "0,0,0"), "row 5 must hold 7 cells"},
        {"e-unknown-cell.json", Level(6, 0, "0,0,3,0,0,0,0"), "cell [5, 2] holds 3"},
        {"f-no-difficulty.json", Level(7, 3),
         "\"aIDifficulty\" must be 0 (Easy), 1 (Medium) or 2 (Hard), got 3"},
        {"g-duplicate.json", Level(1, 1), "level 1 is already LevelsData/a-first.json"},
        {"h-text-id.json", "{\"levelID\": \"9\", \"aIDifficulty\": 0, \"board\": {}}",
         "\"levelID\" must be a whole number"},
        {"i-id-zero.json", Level(0, 0), "\"levelID\" must be 1 or more, got 0"},
        {"j-negative-id.json", Level(-3, 1), "\"levelID\" must be 1 or more, got -3"},
        {"k-long-row.json", Level(8, 0, "0,0,0,0,0,0,0,1"), "row 5 must hold 7 cells"},
    };
    Write("a-first.json", Level(1, 0));
    // In the last row 1 is the player's token, at (5, 0), and 2 the opponent's, at (5, 6).
    Write("z-second.json", Level(2, 2, "1,0,0,0,0,0,2"));
    for (const auto& c : cases)
        Write(c.file, c.text);

    engine::Log::Capture log;
    const auto levels = LevelInfoLoader::LoadAll("LevelsData", ROWS, COLUMNS);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].levelID, 1);
    EXPECT_EQ(levels[0].aIDifficulty, AIDifficulty::Easy) << "the first file with an ID keeps it";
    EXPECT_EQ(levels[1].levelID, 2);
    EXPECT_EQ(levels[1].board.To2DArray()[5][6], TokenOwner::Opponent);
    EXPECT_EQ(levels[1].board.To2DArray()[5][0], TokenOwner::Player);

    const auto errors = log.Messages(LogLevel::Error);
    // With the counts equal and a matching error found for every case below, no bad file is
    // reported twice and no good file is reported at all.
    ASSERT_EQ(errors.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bool named = false;
        // The file name and the fault must stand in the same message. For b-not-json.json the
        // fault is the name itself, so there only the naming is checked.
        for (const auto& e : errors)
            named = named || (e.find(c.file) != std::string::npos && e.find(c.fault) != std::string::npos);
        EXPECT_TRUE(named) << "no error names the file and the fault \"" << c.fault << "\"";
    }
}

TEST(LevelBoardLayoutTest, To2DArrayIsRowByRowAndRoundTripsThroughTheFileShape) {
    LevelInfo level;
    level.levelID = 7;
    level.aIDifficulty = AIDifficulty::Medium;
    // The three tokens sit at uneven places on a grid that is not square, so swapped rows and
    // columns would not compare equal.
    std::vector<std::vector<TokenOwner>> grid(ROWS, std::vector<TokenOwner>(COLUMNS, TokenOwner::None));
    grid[0][6] = TokenOwner::Opponent;
    grid[5][0] = TokenOwner::Player;
    grid[2][3] = TokenOwner::Player;
    level.board = LevelBoardLayout::FromGrid(grid);
    EXPECT_EQ(level.board.To2DArray(), grid);
    EXPECT_EQ(level.board.rows[2].row[3], TokenOwner::Player) << "entry j of row i is column j";
    EXPECT_EQ(LevelInfoLoader::FromJson(LevelInfoLoader::ToJson(level)), level);
}

} // namespace
} // namespace game
