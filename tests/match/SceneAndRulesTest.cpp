// The board scene and the rules core find the same things their own ways: the scene slides a token
// along its cells and looks for four in a line by ray casts over the token colliders, the rules core
// works on bit masks. Random matches played on the scene, each move given to the rules core too, agree
// move by move on the open arrows, the landing cell, the winner and the draw.
#include "tests/match/MatchFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <unordered_set>

namespace game::testing {
namespace {

using Enums::TokenOwner;
using Enums::TurnType;

class SceneAndRules : public MatchFixture {
protected:
    std::vector<Move> OpenArrows() {
        std::vector<Move> open;
        for (Arrow* arrow : Gameboard().GetArrowsController()->GetUnlockedArrows())
            open.push_back(arrow->GetMove());
        return open;
    }

    // What the scene has made of the moves so far: "WinInPvPMode:Player1", "WinInPvPMode:Player2", "drawView
    // PvP".
    std::vector<std::string> Outcomes() const { return Calls({"WinInPvPMode", "drawView"}); }

    // Runs frames until the scene has judged the last move: the turn has passed, or the match is decided.
    ::testing::AssertionResult AwaitJudgement(TurnType mover) {
        for (int frame = 0; frame < 600; ++frame) {
            if (Game().CurrentTurn() != mover || !Outcomes().empty())
                return ::testing::AssertionSuccess();
            StepFrames(1);
        }
        return ::testing::AssertionFailure() << "no judgement ten seconds after the move";
    }
};

TEST_F(SceneAndRules, RandomMatchesLandWinAndDrawAlikeMoveByMove) {
    std::mt19937 random(20261225);
    auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    std::set<std::string> outcomesSeen;
    for (int match = 0; match < 300; ++match) {
        Reload();
        RecordServices();
        StartPvP();
        Board rules;
        for (int turn = 1;; ++turn) {
            SCOPED_TRACE(fmt::format("match {} move {}: {}", match, turn, BoardNotation::Format(rules)));
            const std::vector<Move> moves = rules.GetValidMoves();
            ASSERT_EQ(OpenArrows(), moves);
            ASSERT_FALSE(moves.empty());

            // Now and then a tap on an empty cell that no open arrow reaches: the scene refuses it.
            std::unordered_set<Coords> reachable;
            for (const Move& move : moves)
                reachable.insert(*rules.GetLandingField(move));
            std::vector<Coords> unreachable;
            for (int r = 0; r < rules.GetRowsCount(); ++r)
                for (int c = 0; c < rules.GetColumnsCount(); ++c)
                    if (rules.GetCell({r, c}) == TokenOwner::None && !reachable.contains({r, c}))
                        unreachable.push_back({r, c});
            if (!unreachable.empty() && pick(4) == 0) {
                const Coords cell = unreachable[pick(unreachable.size())];
                calls.clear();
                TapCell(cell.x, cell.y);
                ASSERT_EQ(Calls({"IncorrectFieldClick", "CorrectFieldClick"}),
                          std::vector<std::string>{"IncorrectFieldClick"})
                    << "(" << cell.x << ", " << cell.y << ")";
            }

            // The move, through its arrow or through the cell the rules say it lands in.
            const Move move = moves[pick(moves.size())];
            const Coords landing = *rules.GetLandingField(move);
            const TurnType mover = Game().CurrentTurn();
            const std::size_t taken = Gameboard().TakenFields().size();
            if (pick(2) == 0)
                Tap(BoardBuilder::ArrowPath(move));
            else
                TapCell(landing.x, landing.y);
            ASSERT_TRUE(AwaitJudgement(mover));
            ASSERT_EQ(Gameboard().TakenFields().size(), taken + 1);
            EXPECT_EQ(Gameboard().TakenFields().back()->FieldCoords(), landing);

            rules.MakeMove(move, mover);
            ASSERT_EQ(BoardText(), BoardNotation::Format(rules));
            std::vector<std::string> expected;
            if (rules.IsWinningMove(mover))
                expected = {mover == TurnType::PlayerTurn ? "WinInPvPMode:Player1" : "WinInPvPMode:Player2"};
            else if (rules.GetValidMoves().empty())
                expected = {"drawView PvP"};
            ASSERT_EQ(Outcomes(), expected);
            if (!expected.empty()) {
                outcomesSeen.insert(expected.front());
                break;
            }
        }
    }
    // The sample holds every ending: a win for either side and a draw.
    EXPECT_EQ(outcomesSeen,
              (std::set<std::string>{"WinInPvPMode:Player1", "WinInPvPMode:Player2", "drawView PvP"}));
}

} // namespace
} // namespace game::testing
