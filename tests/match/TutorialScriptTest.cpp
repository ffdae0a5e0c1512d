// The tutorial's script as shipped, played on the rules core: every scripted cell is reachable at its
// step, nobody has four before the end, and the player's last move wins; and a broken script is refused.
#include "game/match/TutorialScript.h"

#include "engine/core/Log.h"
#include "game/core/Board.h"
#include "game/core/BoardNotation.h"

#include <gtest/gtest.h>
#include <string>

namespace game {
namespace {

using Enums::TurnType;
using Enums::TutorialStep;

// Replays the tutorial's script on a plain Board, without scene or frames. The first test loads
// the shipped script, looks up each step's entry and plays steps 5 to 16 in enum order on one
// board, so each landing check depends on all the moves before it. Opponent steps name only a
// cell, so this helper searches the valid moves for one that lands there; player steps name an
// arrow, whose landing must equal the listed cell. The second test feeds small faulty scripts to
// FromJson and looks for a fragment of the exception's message.
bool Reachable(const Board& board, Coords cell) {
    for (const Move& move : board.GetValidMoves())
        if (board.GetLandingField(move) == cell)
            return true;
    return false;
}

TEST(TutorialScriptTest, TheShippedScriptIsAConsistentMatchThatThePlayersSixthTokenWins) {
    // The capture has to exist before Load runs, so that an error logged while loading can be
    // shown in the failure message below.
    engine::Log::Capture log;
    const auto script = TutorialScript::Load();
    // The emptiness test guards front(), which must not be called when no error was logged.
    ASSERT_TRUE(script.has_value()) << (log.Messages(engine::LogLevel::Error).empty()
                                            ? std::string()
                                            : log.Messages(engine::LogLevel::Error).front());
    EXPECT_EQ(script->tapToContinue, "Tap to continue");

    // The demonstrations: four in a line each, vertically, horizontally and diagonally.
    const std::pair<TutorialStep, Coords> directions[] = {{TutorialStep::Step2GameGoalVertically, {1, 0}},
                                                          {TutorialStep::Step3GameGoalHorizontally, {0, 1}},
                                                          {TutorialStep::Step4GameGoalDiagonally, {-1, 1}}};
    // Coordinates are row then column, with rows growing downwards, so {-1, 1} climbs to the
    // right: from (5, 0) the line goes through (4, 1), (3, 2) and (2, 3).
    for (const auto& [step, direction] : directions) {
        SCOPED_TRACE(std::string(Enums::GetEnumName(step)));
        const auto* entry = script->Find(step);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->fields.size(), 4u);
        // A fresh board for each demonstration, so the win can come only from its own four cells.
        Board line;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(entry->fields[i], Coords(entry->fields[0].x + direction.x * static_cast<int>(i),
                                               entry->fields[0].y + direction.y * static_cast<int>(i)));
            line.SetCell(entry->fields[i], Enums::TokenOwner::Player);
        }
        EXPECT_TRUE(line.IsWinningMove(TurnType::PlayerTurn));
    }

    // The match: the opponent first, then turn about; six scripted opponent cells, six player moves.
    Board board;
    int playerMoves = 0;
    int opponentMoves = 0;
    // The loop relies on the enum values from step 5 to step 16 being consecutive and in playing
    // order: twelve steps, which the counts after the loop split six and six.
    for (int index = static_cast<int>(TutorialStep::Step5BotPutsOnField1);
         index <= static_cast<int>(TutorialStep::Step16PlayerFinishesMatchOnField12); ++index) {
        const auto step = static_cast<TutorialStep>(index);
        SCOPED_TRACE(std::string(Enums::GetEnumName(step)) + " on " + BoardNotation::Format(board));
        const auto* entry = script->Find(step);
        ASSERT_NE(entry, nullptr);
        const bool last = step == TutorialStep::Step16PlayerFinishesMatchOnField12;
        if (TutorialScript::IsOpponentStep(step)) {
            ASSERT_FALSE(entry->fields.empty());
            EXPECT_FALSE(entry->arrowType.has_value()) << "the opponent plays a cell";
            // This has to come before SetCell: once the cell is taken, no arrow lands in it any
            // more.
            ASSERT_TRUE(Reachable(board, entry->fields.front())) << entry->fields.front();
            board.SetCell(entry->fields.front(), Enums::TokenOwner::Opponent);
            ++opponentMoves;
            EXPECT_FALSE(board.IsWinningMove(TurnType::OpponentTurn));
        } else {
            ASSERT_TRUE(TutorialScript::IsPlayerStep(step));
            // The board's 6 rows and 7 columns are passed along to turn the entry's arrow into a
            // move.
            const auto move = script->ArrowMove(*entry, 6, 7);
            ASSERT_TRUE(move.has_value()) << "each player step has its one arrow";
            // Read before MakeMove, because the move fills this cell and the same arrow would then
            // land elsewhere or be closed.
            const auto landing = board.GetLandingField(*move);
            ASSERT_TRUE(landing.has_value()) << "the arrow is open";
            ASSERT_EQ(entry->fields.size(), 1u);
            EXPECT_EQ(*landing, entry->fields.front()) << "the arrow and the cell are the same move";
            board.MakeMove(*move, TurnType::PlayerTurn);
            ++playerMoves;
            // Both directions are checked: the first five player moves must not win, and the sixth
            // must.
            EXPECT_EQ(board.IsWinningMove(TurnType::PlayerTurn), last);
        }
    }
    EXPECT_EQ(opponentMoves, 6);
    EXPECT_EQ(playerMoves, 6);
    // The winning line is a diagonal, as the last caption says.
    const Coords last = script->Find(TutorialStep::Step16PlayerFinishesMatchOnField12)->fields.front();
    // Counts the last cell itself, then up to three cells down-left (sign -1) and up-right (sign
    // 1), stopping each way at the first cell that is not the player's. With the last token at (2,
    // 3) and tokens at (3, 2), (4, 1) and (5, 0), the count is 1 + 3 = 4.
    int diagonal = 1;
    for (int sign : {-1, 1})
        for (int k = 1; k < 4; ++k) {
            const Coords c{last.x - sign * k, last.y + sign * k};
            // The range tests stand before GetCell, so that short-circuiting keeps it from being
            // asked for a cell off the board.
            if (c.x < 0 || c.x > 5 || c.y < 0 || c.y > 6 || board.GetCell(c) != Enums::TokenOwner::Player)
                break;
            ++diagonal;
        }
    EXPECT_GE(diagonal, 4);
}

TEST(TutorialScriptTest, ABrokenScriptIsRefusedWithItsFault) {
    // Entries for all six opponent steps. Joined with the three demonstrations below, they let a
    // case get past the missing-entry fault and reach the one it adds.
    const std::string opponentSteps = R"({"step": "Step5BotPutsOnField1", "fields": [[5, 2]]},
        {"step": "Step7BotPutsOnField3", "fields": [[5, 3]]}, {"step": "Step9BotPutsOnField5", "fields": [[5, 4]]},
        {"step": "Step11BotPutsOnField7", "fields": [[4, 3]]}, {"step": "Step13BotPutsOnField9", "fields": [[4, 4]]},
        {"step": "Step15BotPutsOnField11", "fields": [[4, 5]]})";
    const std::string lines =
        R"({"step": "Step2GameGoalVertically", "fields": [[2, 1], [3, 1], [4, 1], [5, 1]]},
        {"step": "Step3GameGoalHorizontally", "fields": [[5, 2]]}, {"step": "Step4GameGoalDiagonally", "fields": [[5, 0]]})";
    struct Case {
        std::string steps;
        // Only a fragment of the expected message; the wording around it may change freely.
        const char* fault;
    };
    const Case cases[] = {
        {opponentSteps, "Step2GameGoalVertically has no entry"},
        {lines + "," + opponentSteps + R"(, {"step": "Step5BotPutsOnField1", "fields": [[1, 1]]})",
         "listed twice"},
        {lines + "," + R"({"step": "Step5BotPutsOnField1"})", "needs the cell it plays"},
        {lines + "," + opponentSteps +
             R"(, {"step": "Step6PlayerPutsOnField2", "arrow": {"type": "Sideways", "line": 1}})",
         "\"Sideways\" is not a ArrowType"},
        {lines + "," + opponentSteps +
             R"(, {"step": "Step6PlayerPutsOnField2", "arrow": {"type": "TopColumn", "line": 7}})",
         "from 0 to 6, got 7"},
        {lines + "," + opponentSteps + R"(, {"step": "Step8PlayerPutsOnField4", "fields": [[6, 0]]})",
         "from 0 to 5, got 6"},
        {lines + "," + opponentSteps + R"(, {"step": "Step99"})", "\"Step99\" is not a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            // A slip in the JSON text itself throws the parser's own exception type, which the
            // handler below does not catch, so it fails the test instead of passing for a refusal.
            TutorialScript::FromJson(nlohmann::json::parse("{\"steps\": [" + c.steps + "]}"));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace game
