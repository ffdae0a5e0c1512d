// The connection monitor and the client against the built service as a process: killed, the game
// goes offline within a cycle and a ranked result waits; started again, the game is back online, logs
// in and the waiting result is scored once.
#include "tests/online/OnlineFixture.h"

namespace game::testing {
namespace {

TEST_F(OnlineTest, TheServiceGoingDownAndComingBackIsSeenAndAWaitingResultIsScoredOnce) {
    BackendProcess service((DataDir() / "service.sqlite").string(), BackendProcess::FreePort());
    _baseUrl = service.BaseUrl();
    // Offline at start: no report, no login.
    StartGame();
    std::vector<bool> reports;
    engine::Subscription changes =
        InternetConnectionManager::Instance()->OnInternetConnectionStatusChanged.Subscribe(
            [&](bool online) { reports.push_back(online); });
    StepUntil([] { return false; }, 5.0f);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(InternetConnectionManager::Instance()->LastInternetStatus());
    EXPECT_FALSE(PlayFabManager::IsClientLoggedIn());

    // The service comes up: one report of true, then the login and the account.
    service.Start();
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); },
                          15.0f, 20.0));
    EXPECT_EQ(reports, std::vector<bool>{true});

    // Down: one report of false within a cycle, however long it stays down.
    service.Kill(SIGKILL);
    ASSERT_TRUE(StepUntil([&] { return reports.size() == 2; }, 6.0f));
    EXPECT_FALSE(reports.back());
    Manager().FinishRankingMatch(Enums::MatchResult::Victory, false);
    StepUntil([] { return false; }, 40.0f);
    EXPECT_EQ(reports.size(), 2u);

    // Back: online again, and the result that waited is on the board, once.
    service.Start();
    ASSERT_TRUE(StepUntil([&] { return reports.size() == 3; }, 6.0f, 20.0));
    EXPECT_TRUE(reports.back());
    std::optional<GetLeaderboardResult> board;
    ASSERT_TRUE(StepUntil(
        [&] {
            board = ReadBoard(Enums::LeaderboardType::Overall, true);
            return board && !board->Leaderboard.empty();
        },
        40.0f));
    StepUntil([] { return false; }, 35.0f);
    board = ReadBoard(Enums::LeaderboardType::Overall, true);
    ASSERT_TRUE(board && board->Leaderboard.size() == 1u);
    EXPECT_EQ(board->Leaderboard[0].StatValue, 15);
}

TEST_F(OnlineTest, AProbeAnswerOfAnErrorStatusIsOffline) {
    StartEmbedded();
    _baseUrl = _embedded->BaseUrl();
    StartGame();
    InternetConnectionManager::Instance()->SetUrl(_baseUrl + "/no-such-page");
    StepUntil([] { return false; }, 5.0f);
    EXPECT_FALSE(InternetConnectionManager::Instance()->LastInternetStatus());
    InternetConnectionManager::Instance()->SetUrl(_baseUrl + "/health");
    EXPECT_TRUE(StepUntil([] { return InternetConnectionManager::Instance()->LastInternetStatus(); }, 6.0f));
}

} // namespace
} // namespace game::testing
