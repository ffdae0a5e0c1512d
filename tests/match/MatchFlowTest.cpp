// A match from its start: MatchData's names and first move, the start order, turn switching and the
// turn gate on taps, the tutorial gate, restarts, and the ranked connection handling.
#include "tests/match/MatchFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace game::testing {
namespace {

using Enums::AIDifficulty;
using Enums::ArrowType;
using Enums::GameMode;
using Enums::TurnType;

// Apart from the MatchData test, the tests here drive a running match through the fixture: they
// start a game, tap arrows or cells, let time pass with Settle or StepSeconds, then read the board
// text, the turn and the recorded service calls. Board text lists six rows of seven cells from the
// top down, with Y for the player's tokens and R for the opponent's. Handlers are subscribed just
// before the steps they should see, because a list or counter must not hold events from the
// set-up.
class MatchFlow : public MatchFixture {};

TEST_F(MatchFlow, MatchDataNamesBothSidesAndSaysWhoStarts) {
    struct Case {
        GameMode mode;
        AIDifficulty difficulty;
        const char* opponent; // null: a ranked nickname from the pool
        bool playerStarts;
    } cases[] = {{GameMode::PvP, AIDifficulty::None, "Player 2", true},
                 {GameMode::PvE, AIDifficulty::Hard, "Bot", true},
                 {GameMode::Campaign, AIDifficulty::Easy, "Bot", true},
                 {GameMode::Tutorial, AIDifficulty::None, "Bot", false}};
    for (const auto& c : cases) {
        const MatchData match(c.mode, c.difficulty);
        EXPECT_EQ(match.playerNickname, "Player 1");
        EXPECT_EQ(match.opponentNickname, c.opponent);
        EXPECT_EQ(match.playerStarts, c.playerStarts) << Enums::GetEnumName(c.mode);
        EXPECT_EQ(match.currentGameMode, c.mode);
        EXPECT_EQ(match.currentAIDifficulty, c.difficulty);
    }
    // With an online nickname the player is named after it, in every mode.
    services->nickname = "Marlowe";
    const MatchData pvp(GameMode::PvP, AIDifficulty::None);
    EXPECT_EQ(pvp.playerNickname, "Marlowe");
    EXPECT_EQ(pvp.opponentNickname, "Player 2");
    // The player starts here, so the name comes back in yellow markup; the ranked loop below
    // expects red when the opponent starts.
    EXPECT_EQ(pvp.GetNickOfStartingPlayer(), "<color=\"yellow\">Marlowe</color>");
    // A ranked match tosses a fair coin and draws the opponent from the pool, never the player's name.
    std::set<bool> starts;
    // With a fair coin, 40 tosses all fall on one side with a chance of 2 in 2^40, about one in
    // 550 billion, so asking for both outcomes below does not make the test flaky.
    for (int i = 0; i < 40; ++i) {
        const MatchData ranked(GameMode::RankingMatch, AIDifficulty::Easy);
        starts.insert(ranked.playerStarts);
        EXPECT_NE(ranked.opponentNickname, "Marlowe");
        EXPECT_FALSE(ranked.opponentNickname.empty());
        if (!ranked.playerStarts) {
            EXPECT_EQ(ranked.GetNickOfStartingPlayer(),
                      "<color=\"red\">" + ranked.opponentNickname + "</color>");
        }
    }
    EXPECT_EQ(starts.size(), 2u);
}

TEST_F(MatchFlow, StartingResetsTheBoardAnnouncesTheMatchThenGivesTheFirstTurn) {
    RecordServices();
    std::vector<std::string> order;
    // This handler and the next write to one list, so the order between the two events is compared
    // as well. The board check runs inside the handler, which proves that the reset comes before
    // the announcement and not merely before the first turn.
    auto started = Game().OnGameStarted.Subscribe([&](const MatchData& m) {
        order.push_back("started " + m.opponentNickname);
        EXPECT_TRUE(Game().IsGameStarted());
        EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
    });
    auto turns = Game().OnTurnSwitched.Subscribe(
        [&](TurnType t) { order.push_back(std::string("turn ") + std::string(Enums::GetEnumName(t))); });
    StartPvP();
    // The token gives the second start something to clear; without it the empty board would prove
    // nothing about the reset.
    TapArrow(ArrowType::TopColumn, 0);
    Settle();
    ASSERT_EQ(BoardText(), "......./......./......./......./......./Y......");
    StartPvE(AIDifficulty::Easy);
    EXPECT_EQ(order, (std::vector<std::string>{"started Player 2", "turn PlayerTurn", "turn OpponentTurn",
                                               "started Bot", "turn PlayerTurn"}));
    // The session counter runs on from one match to the next, and the two-player start reports no
    // bot. For the second match the bot is reported before the counter.
    EXPECT_EQ(Calls({"GamePlayedInSession", "StartGameWithBot"}),
              (std::vector<std::string>{"GamePlayedInSession:Game 01", "StartGameWithBot:Easy",
                                        "GamePlayedInSession:Game 02"}));
    // The second match starts on an empty, open board.
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
    for (Arrow* arrow : Gameboard().AvailableMoves())
        EXPECT_FALSE(arrow->IsLocked());
}

TEST_F(MatchFlow, TwoPlayersAlternateAndTheComputersTurnTakesNoTaps) {
    StartPvP();
    TapArrow(ArrowType::TopColumn, 3);
    Settle();
    EXPECT_EQ(Game().CurrentTurn(), TurnType::OpponentTurn);
    EXPECT_TRUE(Game().IsPlayerOrSecondPlayerTurn());
    // The same column again: the first token rests in row 5, so this one stops on top of it in row
    // 4.
    TapArrow(ArrowType::TopColumn, 3);
    Settle();
    EXPECT_EQ(BoardText(), "......./......./......./......./...R.../...Y...");
    EXPECT_EQ(Game().CurrentTurn(), TurnType::PlayerTurn);

    // Against the computer the opponent's turn ignores taps on arrows and cells alike.
    StartPvE(AIDifficulty::Easy);
    TapArrow(ArrowType::TopColumn, 0);
    StepSeconds(1.0f); // the token lands; the computer is thinking about its reply
    // The taps below mean something only while the computer is to move, so the test stops here if
    // its reply has already been played.
    ASSERT_EQ(Game().CurrentTurn(), TurnType::OpponentTurn);
    EXPECT_FALSE(Game().IsPlayerOrSecondPlayerTurn());
    int dropped = 0;
    // Subscribed after the player's own move, so that token is not counted and 0 means that
    // neither tap released one.
    auto sub = Gameboard().OnTokenDropped.Subscribe([&] { ++dropped; });
    TapArrow(ArrowType::TopColumn, 6);
    // Cell (5, 6) is the empty bottom cell that column 6 leads to, so only the turn can be the
    // reason for refusing it.
    TapCell(5, 6);
    EXPECT_EQ(dropped, 0);
}

TEST_F(MatchFlow, RestartKeepsTheNamesAndTheStartingSide) {
    services->nickname = "Marlowe";
    StartPvP();
    // This move passes the turn to the opponent, so PlayerTurn after the restart shows the
    // starting side and not the side that was to move.
    TapArrow(ArrowType::TopColumn, 3);
    Settle();
    // The service now gives another name; a restart that built its match data afresh would pick it
    // up and fail the nickname check.
    services->nickname = "Someone";
    std::vector<TurnType> turns;
    auto sub = Game().OnTurnSwitched.Subscribe([&](TurnType t) { turns.push_back(t); });
    Game().RestartGame();
    EXPECT_EQ(Game().CurrentMatchData()->playerNickname, "Marlowe");
    EXPECT_EQ(turns, std::vector<TurnType>{TurnType::PlayerTurn});
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
}

TEST_F(MatchFlow, TheTutorialLetsOnlyHighlightedObjectsTakeTapsAndNoBotMoves) {
    std::vector<TurnType> turns;
    auto sub = Game().OnTurnSwitched.Subscribe([&](TurnType t) { turns.push_back(t); });
    // A bot is set up on purpose: the two quiet seconds below then show that the tutorial holds it
    // back, not that there was no bot to move.
    Enemies().InitBot(AIDifficulty::Easy);
    Game().StartGame(MatchData(GameMode::Tutorial, AIDifficulty::None));
    EXPECT_EQ(turns, std::vector<TurnType>{TurnType::OpponentTurn});
    StepSeconds(2.0f);
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......")
        << "the computer moved by itself";
    // The tutorial plays the opponent's move itself.
    FieldAt(5, 3).BotClick();
    Settle();
    EXPECT_EQ(BoardText(), "......./......./......./......./......./...R...");
    // With the turn now on the player, the refusals that follow can come only from the missing
    // highlight.
    ASSERT_EQ(Game().CurrentTurn(), TurnType::PlayerTurn);
    // Only what the tutorial highlights reacts, whatever the turn.
    TapArrow(ArrowType::TopColumn, 0);
    TapCell(5, 6);
    Settle();
    EXPECT_EQ(BoardText(), "......./......./......./......./......./...R...");
    // The highlight is the one thing that changes between the refused tap on this cell and the
    // accepted one.
    FieldAt(5, 6).HighlightOnTutorial(true);
    TapCell(5, 6);
    Settle();
    EXPECT_EQ(BoardText(), "......./......./......./......./......./...R..Y");
}

TEST_F(MatchFlow, ARankedMatchPausesOnALostConnectionAndIsLostAfterTheTimeOut) {
    RecordServices();
    // Only a running ranked match listens.
    StartPvP();
    Game().OnInternetConnectionStatusChanged(false);
    Game().OnPlayerLoseByDisconnect();
    EXPECT_TRUE(Game().IsGameStarted());
    EXPECT_TRUE(Calls({"pauseTimer", "finished"}).empty());

    Enemies().InitBot(AIDifficulty::Easy);
    MatchData ranked(GameMode::RankingMatch, AIDifficulty::Easy);
    // Overrides the coin toss, so that the run is repeatable and the bot does not have the first
    // move.
    ranked.playerStarts = true;
    Game().StartGame(ranked);
    Game().OnInternetConnectionStatusChanged(false);
    Game().OnInternetConnectionStatusChanged(true);
    // Drops what the start and the two connection changes recorded, since the list below is
    // compared without a filter and an extra call would fail it.
    calls.clear();
    Game().OnPlayerLoseByDisconnect();
    // No time is stepped after the disconnect, so the whole ending must happen at once. The calls
    // and their order are those of a ranked match lost on the board.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lostSound", "PlayGame:Lost", "rankingWindow Defeat 3 1",
                                                 "RankingGameFinished:Defeat", "finished RankingMatch"}));
    EXPECT_FALSE(Game().IsGameStarted());
    // Nothing is played on the board after the end.
    for (Arrow* arrow : Gameboard().AvailableMoves())
        EXPECT_TRUE(arrow->IsLocked());
    TapArrow(ArrowType::TopColumn, 0);
    Settle();
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
}

TEST_F(MatchFlow, ASkippedTurnMovesAtRandomForWhicheverSideIsToMove) {
    RecordServices();
    StartPvP();
    Game().SkipTurn();
    Settle();
    EXPECT_EQ(Calls({"TurnSkippedInRankingMatch"}).size(), 1u);
    EXPECT_EQ(Game().CurrentTurn(), TurnType::OpponentTurn);
    Game().SkipTurn();
    Settle();
    EXPECT_EQ(Calls({"TurnSkippedInRankingMatch"}).size(), 1u)
        << "only the player's skipped turns are reported";
    // The cells are picked at random, so the test counts the tokens of each side in its bit mask
    // instead of comparing board text.
    const Board board = Gameboard().ToBoard();
    EXPECT_EQ(std::popcount(board.GetTokens(Enums::TokenOwner::Player)), 1);
    EXPECT_EQ(std::popcount(board.GetTokens(Enums::TokenOwner::Opponent)), 1);
}

} // namespace
} // namespace game::testing
