// The computer opponent: which bot plays, its move half a second after its turn begins through the
// same path as a click, the search on the scene's board, and its delay paused, resumed and cancelled
// with the match.
#include "game/core/MinMaxAlgorithm.h"
#include "game/match/Bot.h"
#include "tests/match/MatchFixture.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Enums::AIDifficulty;
using Enums::ArrowType;
using Enums::GameMode;
using Enums::TurnType;

// Plays the computer opponent in the real scene and checks which bot acts, when its token drops
// and where it lands. Time is the engine's own, stepped frame by frame, so delays are measured to
// within a few frames. TimeToBotDrop ties the turn-switch event to the drop event and gives the
// gap between them. Ranked tests call InitBot before StartGame, as StartPvE does for unranked
// ones. The later tests interrupt the waiting move by a lost connection, a finished match or a new
// match, and the last one exercises DelayedAction on its own.
class Bots : public MatchFixture {
protected:
    // Seconds from the opponent's turn to its token being dropped (none: not within `limit`).
    // `start` runs once the clocks are listening.
    std::optional<double> TimeToBotDrop(double limit, const std::function<void()>& start = {}) {
        double turnAt = -1;
        std::optional<double> droppedAt;
        // Both lambdas hold references to the locals above, so neither subscription may outlive
        // this call.
        auto turn = Game().OnTurnSwitched.Subscribe([&](TurnType t) {
            if (t == TurnType::OpponentTurn)
                turnAt = engine::Time::TimeSinceStart();
        });
        auto drop = Gameboard().OnTokenDropped.Subscribe([&] {
            // A drop seen before any opponent's turn is ignored because turnAt is still -1, and
            // only the first drop after it counts.
            if (turnAt >= 0 && !droppedAt)
                droppedAt = engine::Time::TimeSinceStart() - turnAt;
        });
        if (start)
            start();
        // The limit runs from here, not from the opponent's turn, so it must also cover a player's
        // token that is still in flight.
        const double begin = engine::Time::TimeSinceStart();
        while (!droppedAt && engine::Time::TimeSinceStart() - begin < limit)
            StepFrames(1);
        return droppedAt;
    }
};

TEST_F(Bots, ChoosingADifficultyLeavesOnlyItsBotActive) {
    Enemies().InitBot(AIDifficulty::Easy);
    EXPECT_TRUE(Find("EnemyManager/EasyBot").ActiveSelf());
    Enemies().InitBot(AIDifficulty::Hard);
    EXPECT_FALSE(Find("EnemyManager/EasyBot").ActiveSelf());
    EXPECT_FALSE(Find("EnemyManager/MediumBot").ActiveSelf());
    EXPECT_TRUE(Find("EnemyManager/HardBot").ActiveSelf());
    EXPECT_EQ(Enemies().CurrentBot()->GetDifficulty(), AIDifficulty::Hard);
    Enemies().DisableBots();
    EXPECT_EQ(Enemies().CurrentBot(), nullptr);
    EXPECT_FALSE(Find("EnemyManager/HardBot").ActiveSelf());
    EXPECT_THROW(Enemies().InitBot(AIDifficulty::None), std::invalid_argument);
}

TEST_F(Bots, EachBotDropsItsSearchedMoveHalfASecondAfterItsTurnBegins) {
    for (const auto difficulty : {AIDifficulty::Easy, AIDifficulty::Medium, AIDifficulty::Hard}) {
        SCOPED_TRACE(Enums::GetEnumName(difficulty));
        Reload();
        StartPvE(difficulty);
        Preset("......./......./......./......./......./YY.RR..");
        TapArrow(ArrowType::TopColumn, 6);
        // What the search answers on the board the bot will see, from the same random state.
        Board expectedBoard = BoardNotation::Parse("......./......./......./......./......./YY.RR.Y");
        // Copied after the tap but before the bot searches, while the player's token is still
        // flying. Any other random draw before the search would make the replay below choose from
        // a different state.
        const auto state = Randomizer::GetEngine();
        const auto dropped = TimeToBotDrop(3.0);
        ASSERT_TRUE(dropped.has_value());
        // A frame, the search, then the 0.5 s delay.
        EXPECT_GE(*dropped, 0.5);
        // Three frames of slack at 60 per second: the upper bound is 0.55 s.
        EXPECT_LE(*dropped, 0.5 + 3.0 / 60);
        Settle();
        auto after = Randomizer::GetEngine();
        // Rewinds the generator to the saved state so the replayed search makes the same draws as
        // the bot did, then puts the later state back so the replay does not disturb the match.
        Randomizer::GetEngine() = state;
        const SearchResult expected = MinMaxAlgorithm::FindBestMove(expectedBoard, difficulty);
        Randomizer::GetEngine() = after;
        ASSERT_TRUE(expected.move.has_value());
        const auto landing = expectedBoard.GetLandingField(*expected.move);
        ASSERT_TRUE(landing.has_value());
        EXPECT_EQ(Gameboard().ToBoard().GetCell(*landing), Enums::TokenOwner::Opponent) << BoardText();
        EXPECT_EQ(Game().CurrentTurn(), TurnType::PlayerTurn);
    }
}

TEST_F(Bots, ARankedBotWaitsOneToFourSeconds) {
    double shortest = 10, longest = 0;
    for (int i = 0; i < 8; ++i) {
        Reload();
        Enemies().InitBot(AIDifficulty::Easy);
        MatchData ranked(GameMode::RankingMatch, AIDifficulty::Easy);
        ranked.playerStarts = false;
        // With playerStarts false the opponent's turn opens the match, so StartGame has to run
        // inside the helper, after it has subscribed; started earlier, the turn event would be
        // missed and no time returned.
        const auto dropped = TimeToBotDrop(6.0, [&] { Game().StartGame(ranked); });
        ASSERT_TRUE(dropped.has_value());
        shortest = std::min(shortest, *dropped);
        longest = std::max(longest, *dropped);
    }
    EXPECT_GE(shortest, 1.0);
    EXPECT_LE(longest, 4.0 + 3.0 / 60);
    // A fixed delay would give a spread near zero over the eight matches, so half a second between
    // extremes shows that it varies.
    EXPECT_GT(longest - shortest, 0.5) << "the delay is drawn, not fixed";
}

TEST_F(Bots, ALostConnectionHoldsTheBotsMoveWhichComesAfterTheRestOfItsDelay) {
    Enemies().InitBot(AIDifficulty::Easy);
    MatchData ranked(GameMode::RankingMatch, AIDifficulty::Easy);
    ranked.playerStarts = false;
    Game().StartGame(ranked);
    StepFrames(2); // the bot has chosen and scheduled its move
    Bot& bot = *Enemies().CurrentBot();
    ASSERT_TRUE(bot.HasScheduledMove());
    Game().OnInternetConnectionStatusChanged(false);
    EXPECT_TRUE(bot.IsMovePaused());
    int dropped = 0;
    auto sub = Gameboard().OnTokenDropped.Subscribe([&] { ++dropped; });
    // Longer than the longest ranked delay of 4 s, so the missing drop comes from the pause and
    // not from a long draw.
    StepSeconds(6.0f);
    EXPECT_EQ(dropped, 0);
    Game().OnInternetConnectionStatusChanged(true);
    // Enough for a full 4 s delay, whatever part of it was left when the pause began.
    StepSeconds(4.1f);
    EXPECT_EQ(dropped, 1);

    // Lost during the player's turn and still lost when the bot's turn comes: its move starts paused.
    Settle();
    ASSERT_EQ(Game().CurrentTurn(), TurnType::PlayerTurn);
    Game().OnInternetConnectionStatusChanged(false);
    TapArrow(ArrowType::TopColumn, 3);
    // Covers the flight of the player's token and then the longest delay, so an unpaused bot would
    // have dropped by now. The count goes from 1 to 2 through the player's own tap.
    StepSeconds(6.0f);
    EXPECT_EQ(dropped, 2) << "only the player's token";
    EXPECT_TRUE(bot.IsMovePaused());
    Game().OnInternetConnectionStatusChanged(true);
    StepSeconds(4.1f);
    EXPECT_EQ(dropped, 3);
}

TEST_F(Bots, AConnectionLostAndBackDuringThePlayersTurnLeavesTheBotsNextMoveAlone) {
    Enemies().InitBot(AIDifficulty::Easy);
    MatchData ranked(GameMode::RankingMatch, AIDifficulty::Easy);
    ranked.playerStarts = true;
    Game().StartGame(ranked);
    Game().OnInternetConnectionStatusChanged(false);
    Game().OnInternetConnectionStatusChanged(true);
    TapArrow(ArrowType::TopColumn, 3);
    // The token needs about 0.9 s to fall six units, and the bot then waits at least 1 s, so after
    // 1 s the turn is the opponent's and the move still pending.
    StepSeconds(1.0f);
    ASSERT_EQ(Game().CurrentTurn(), TurnType::OpponentTurn);
    EXPECT_FALSE(Enemies().CurrentBot()->IsMovePaused());
    // At worst the turn begins at 0.9 s, the delay ends at 4.9 s and the bot's token lands at 5.8
    // s, inside the 6 s stepped in total.
    StepSeconds(5.0f);
    EXPECT_EQ(Game().CurrentTurn(), TurnType::PlayerTurn);
}

TEST_F(Bots, AMatchThatEndsWhileTheBotWaitsGetsNoTokenAfterwards) {
    Enemies().InitBot(AIDifficulty::Easy);
    MatchData ranked(GameMode::RankingMatch, AIDifficulty::Easy);
    ranked.playerStarts = false;
    Game().StartGame(ranked);
    StepFrames(2);
    ASSERT_TRUE(Enemies().CurrentBot()->HasScheduledMove());
    Game().OnPlayerLoseByDisconnect();
    EXPECT_FALSE(Enemies().CurrentBot()->HasScheduledMove());
    // Outlasts the longest delay, so a move that had survived the end of the match would show on
    // the grid.
    StepSeconds(5.0f);
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
}

TEST_F(Bots, AMatchLeftForANewOneTakesNoMoveOfTheOldBotIntoTheNewMatch) {
    StartPvE(AIDifficulty::Easy);
    TapArrow(ArrowType::TopColumn, 3);
    // Landed; the computer's move waits its half second.
    for (int i = 0; i < 120 && !Enemies().CurrentBot()->HasScheduledMove(); ++i)
        StepFrames(1);
    ASSERT_TRUE(Enemies().CurrentBot()->HasScheduledMove());
    StartPvE(AIDifficulty::Hard);
    // Four times the old bot's half second. The empty grid also shows that the first match's token
    // was cleared away.
    StepSeconds(2.0f);
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
    EXPECT_EQ(Game().CurrentTurn(), TurnType::PlayerTurn);
}

TEST_F(Bots, DelayedActionRunsOncePausesFrozenAndDiesUnrunWhenKilled) {
    int ran = 0;
    DelayedAction action;
    action.ScheduleDelayedAction(0.5f, [&] { ++ran; });
    StepSeconds(0.3f);
    action.Pause();
    StepSeconds(2.0f);
    EXPECT_EQ(ran, 0);
    action.Unpause();
    // Only unpaused time counts: 0.3 s before the pause and 0.15 s now make 0.45 s, short of 0.5
    // s. The next 0.1 s brings it to 0.55 s and the action runs.
    StepSeconds(0.15f);
    EXPECT_EQ(ran, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(ran, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(ran, 1);
    action.ScheduleDelayedAction(0.2f, [&] { ran += 10; });
    action.Kill();
    StepSeconds(1.0f);
    EXPECT_EQ(ran, 1);
    // A new schedule replaces the pending one.
    action.ScheduleDelayedAction(0.2f, [&] { ran += 100; });
    action.ScheduleDelayedAction(0.2f, [&] { ran += 1000; });
    // Each action adds a different amount so the total tells which ran: 1 + 1000 = 1001. The
    // replaced action would have made it 1101, and the killed one would have added 10.
    StepSeconds(0.5f);
    EXPECT_EQ(ran, 1001);
}

} // namespace
} // namespace game::testing
