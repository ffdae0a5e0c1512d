// The end of a match: four in a line found by ray casts on the token colliders (rows, columns, both
// diagonals, never a false line), the four winning tokens glowing, draws, and what is paid, recorded
// and raised, in order.
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/match/MatchFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Enums::ArrowType;
using Enums::GameMode;
using Enums::TokenOwner;

class Winner : public MatchFixture {
protected:
    // The cells whose tokens glow (opacity rising towards 1), sorted.
    std::vector<Coords> GlowingCells() {
        std::vector<Coords> cells;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (const Token* token = FieldAt(r, c).GetCurrentToken())
                    if (token->GetGlowRenderer()->Alpha() > 0.5f)
                        cells.push_back({r, c});
        std::sort(cells.begin(), cells.end(),
                  [](Coords a, Coords b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return cells;
    }
};

// Player 1 (Y) makes the last move of a prepared two-player position.
struct LineCase {
    const char* name;
    const char* board;
    ArrowType arrow;
    int line;
    bool wins;
    std::vector<Coords> glowing;
};

TEST_F(Winner, TheLastMoveCompletesFourInEveryDirectionAndNothingElseCounts) {
    const LineCase cases[] = {
        {"row",
         "......./......./......./......./......./YYY.RR.",
         ArrowType::TopColumn,
         3,
         true,
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
        {"column",
         "......./......./...Y.../...Y.../...Y.../...R...",
         ArrowType::TopColumn,
         3,
         true,
         {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {"rising diagonal",
         "......./......./......./..YR.../.YRR.../YRRY...",
         ArrowType::TopColumn,
         3,
         true,
         {{2, 3}, {3, 2}, {4, 1}, {5, 0}}},
        {"falling diagonal",
         "......./......./......./...RY../...RRY./...YRRY",
         ArrowType::TopColumn,
         3,
         true,
         {{2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        // Five in a row: the four from the left end glow.
        {"five in a row",
         "......./......./......./......./......./YY.YY.R",
         ArrowType::TopColumn,
         2,
         true,
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
        // A vertical five: the scan from the top meets first the four whose bottom cell is highest.
        {"five in a column",
         "......./...Y.../...Y.../...Y.../...Y.../...R...",
         ArrowType::TopColumn,
         3,
         true,
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
        // Not lines: three and a gap, four broken by the other side, the other side's four, a knight's
        // zigzag, three on each side of a corner.
        {"three and a gap",
         "......./......./......./......./......./YY..YRR",
         ArrowType::TopColumn,
         3,
         false,
         {}},
        {"broken by the other side",
         "......./......./......./......./......./YYRY.R.",
         ArrowType::TopColumn,
         4,
         false,
         {}},
        {"the other side's four",
         "......./......./......./......./......./RRRR...",
         ArrowType::TopColumn,
         6,
         false,
         {}},
        {"zigzag", "......./......./......./..Y..../...Y.../..YR...", ArrowType::TopColumn, 3, false, {}},
        {"bent line", "......./......./......./Y....../Y....../YYR....", ArrowType::TopColumn, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        RecordServices();
        StartPvP();
        Preset(c.board);
        TapArrow(c.arrow, c.line);
        Settle();
        EXPECT_EQ(!Calls({"finished"}).empty(), c.wins) << BoardText();
        EXPECT_EQ(GlowingCells(), c.glowing);
        if (c.wins) {
            EXPECT_FALSE(Game().IsGameStarted());
            EXPECT_EQ(Calls({"resultView"}), std::vector<std::string>{"resultView true PvP 0"});
            for (Arrow* arrow : Gameboard().AvailableMoves())
                EXPECT_TRUE(arrow->IsLocked());
        } else {
            EXPECT_TRUE(Game().IsGameStarted());
            EXPECT_EQ(Game().CurrentTurn(), Enums::TurnType::OpponentTurn);
        }
    }
}

TEST_F(Winner, EachWinnerRayTouchesExactlyTheFourCellsOfItsLine) {
    // Every token of one side on the board: every ray from every cell hits exactly the cells of its
    // line that lie on the grid.
    StartPvP();
    Preset("YYYYYYY/YYYYYYY/YYYYYYY/YYYYYYY/YYYYYYY/YYYYYY.");
    const engine::Vec2 directions[] = {{1, 0}, {0, 1}, {-1, 1}, {1, 1}};
    const Coords steps[] = {{0, 1}, {-1, 0}, {-1, -1}, {-1, 1}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            if (r == 5 && c == 6)
                continue;
            for (int d = 0; d < 4; ++d) {
                const float distance = d < 2 ? 3.0f : 3.0f * std::sqrt(2.0f);
                const auto hits = engine::physics::Physics2D::RaycastAll(
                    GetWorld(), BoardBuilder::CellCentre(r, c), directions[d], distance, 1u << 8);
                int expected = 0;
                for (int i = 0; i < 4; ++i) {
                    const int rr = r + steps[d].x * i, cc = c + steps[d].y * i;
                    expected += rr >= 0 && rr < 6 && cc >= 0 && cc < 7 && !(rr == 5 && cc == 6);
                }
                EXPECT_EQ(static_cast<int>(hits.size()), expected) << r << "," << c << " direction " << d;
            }
        }
}

TEST_F(Winner, ALineInTheLastEmptyCellWinsAndAFullOrBorderBoundBoardWithoutOneIsADraw) {
    struct Case {
        const char* name;
        const char* board;
        bool draw;
    } cases[] = {
        {"full grid", ".YRYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR", true},
        {"every border cell taken", ".YRRYYR/R.....Y/Y.....R/Y.....R/R.....Y/RRYYRRY", true},
        {"a line in the last cell", ".YYYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        RecordServices();
        StartPvP();
        Preset(c.board);
        TapArrow(ArrowType::LeftRow, 0); // into (0, 0)
        StepSeconds(1.2f);
        if (c.draw) {
            EXPECT_EQ(Calls({"drawView", "resultView", "finished", "winSound"}),
                      (std::vector<std::string>{"drawView PvP", "finished PvP"}));
        } else {
            StepSeconds(1.5f);
            EXPECT_EQ(Calls({"drawView", "resultView", "finished"}),
                      (std::vector<std::string>{"resultView true PvP 0", "finished PvP"}));
        }
        EXPECT_FALSE(Game().IsGameStarted());
        for (Arrow* arrow : Gameboard().AvailableMoves())
            EXPECT_TRUE(arrow->IsLocked());
    }
}

TEST_F(Winner, GameOverRunsSoundProgressEventsThenAfterASecondTheResultAndTheFinishedEvent) {
    RecordServices();
    services->firstTimeLevel = [](int id) { return id == 1; };
    Game().SetLevelsInfo({{2, Enums::AIDifficulty::Easy, {}}, {1, Enums::AIDifficulty::Easy, {}}});
    // A campaign level whose preset gives the player three in a row; the player moves first.
    LevelInfo level{1, Enums::AIDifficulty::Easy, {}};
    TokenOwnerGrid grid(6, std::vector<TokenOwner>(7, TokenOwner::None));
    for (int c = 0; c < 3; ++c)
        grid[5][c] = TokenOwner::Player;
    grid[5][5] = grid[5][6] = grid[4][6] = TokenOwner::Opponent;
    level.board = LevelBoardLayout::FromGrid(grid);
    Game().StartCampaignLevel(level);
    EXPECT_EQ(BoardText(), "......./......./......./......./......R/YYY..RR");
    TapArrow(ArrowType::TopColumn, 3);
    calls.clear();
    StepSeconds(0.9f + 0.3f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"winSound", "levelCompleted 1 2", "WinInCampaign:01",
                                                 "PlayGame:Win"}));
    StepSeconds(1.0f);
    EXPECT_EQ(Calls({"resultView", "finished"}),
              (std::vector<std::string>{"resultView true Campaign 2", "finished Campaign"}));
    EXPECT_TRUE(Game().HasNextLevel());

    // The same level won again pays nothing; the last level is marked completed, no level unlocked.
    services->firstTimeLevel = [](int) { return false; };
    level.levelID = 2;
    Game().StartCampaignLevel(level);
    calls.clear();
    TapArrow(ArrowType::TopColumn, 3);
    Settle();
    EXPECT_EQ(Calls({"levelCompleted", "markCompleted", "resultView"}),
              (std::vector<std::string>{"markCompleted 2", "resultView true Campaign 0"}));
    EXPECT_FALSE(Game().HasNextLevel());
}

TEST_F(Winner, RewardsSoundsAndRecordsByModeAndWinner) {
    // (mode, the winner is the player, expected calls)
    struct Case {
        GameMode mode;
        bool playerWins;
        std::vector<std::string> expected;
    } cases[] = {
        {GameMode::PvP,
         false,
         {"winSound", "WinInPvPMode:Player2", "PlayGame:Lost", "resultView false PvP 0", "finished PvP"}},
        {GameMode::PvE,
         true,
         {"winSound", "saveWin Medium", "WinInPvEMode:Medium", "PlayGame:Win", "resultView true PvE 2",
          "finished PvE"}},
        {GameMode::PvE,
         false,
         {"lostSound", "LostInPvEMode:Medium", "PlayGame:Lost", "resultView false PvE 0", "finished PvE"}},
        {GameMode::RankingMatch,
         true,
         {"winSound", "PlayGame:Win", "rankingWindow Victory 15 4", "RankingGameFinished:Victory",
          "finished RankingMatch"}},
        {GameMode::RankingMatch,
         false,
         {"lostSound", "PlayGame:Lost", "rankingWindow Defeat 3 1", "RankingGameFinished:Defeat",
          "finished RankingMatch"}},
        {GameMode::Tutorial, true, {"PlayGame:Win", "resultView true Tutorial 0", "finished Tutorial"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", Enums::GetEnumName(c.mode), c.playerWins));
        Reload();
        RecordServices();
        const auto difficulty = c.mode == GameMode::PvE || c.mode == GameMode::RankingMatch
                                    ? Enums::AIDifficulty::Medium
                                    : Enums::AIDifficulty::None;
        MatchData match(c.mode, difficulty);
        // Whoever moves first here makes the winning move: the side that is to win.
        match.playerStarts = c.playerWins;
        if (difficulty != Enums::AIDifficulty::None)
            Enemies().InitBot(difficulty);
        Game().StartGame(match);
        Preset(c.playerWins ? "......./......./......./......./......./YYY.RR."
                            : "......./......./......./......./......./RRR.YY.");
        const bool humanMoves = c.playerWins || c.mode == GameMode::PvP;
        if (c.mode == GameMode::Tutorial)
            ArrowOf(ArrowType::TopColumn, 3).Select(); // the tutorial lets only highlighted arrows take taps
        else if (humanMoves)
            TapArrow(ArrowType::TopColumn, 3);
        // Otherwise the computer finds the winning move itself (a ranked bot waits up to 4 seconds).
        calls.clear();
        StepSeconds(7.0f);
        EXPECT_EQ(Calls(), c.expected);
    }
}

} // namespace
} // namespace game::testing
