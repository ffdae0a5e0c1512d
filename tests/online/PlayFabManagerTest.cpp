// The game's online road through the real client against the real service: the first login with its
// account and default nickname, nickname changes, the avatar, a ranked result and every leaderboard.
#include "engine/platform/WebRequest.h"
#include "game/profile/PlayerJSON.h"
#include "tests/online/OnlineFixture.h"

#include <ctime>
#include <regex>

namespace game::testing {
namespace {

using Enums::LeaderboardType;

TEST(PlayFabManagerNames, StatisticNamesIdentifiersAndBackOff) {
    EXPECT_EQ(PlayFabManager::GetStatisticName(LeaderboardType::Overall), "RankingScore");
    EXPECT_EQ(PlayFabManager::GetStatisticName(LeaderboardType::Daily), "RankingScore_Daily");
    EXPECT_EQ(PlayFabManager::GetStatisticName(LeaderboardType::Weekly), "RankingScore_Weekly");
    EXPECT_EQ(PlayFabManager::GetStatisticName(LeaderboardType::Monthly), "RankingScore_Monthly");
    const std::string id = PlayFabManager::GenerateNewPlayerID();
    EXPECT_TRUE(
        std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << id;
    EXPECT_NE(id, PlayFabManager::GenerateNewPlayerID());
    const std::vector<std::pair<int, float>> delays{{0, 1}, {1, 2}, {2, 4}, {4, 16}, {5, 30}, {40, 30}};
    for (auto [attempt, seconds] : delays)
        EXPECT_EQ(PlayFabManager::RetryDelay(attempt), seconds) << attempt;
}

TEST_F(OnlineTest, FirstStartCreatesTheAccountWithADefaultNicknameAndTheWholeRoadWorks) {
    StartEmbedded();
    StartGame();
    int logins = 0;
    engine::Subscription loggedIn = Manager().OnClientLoggedIn.Subscribe([&] { ++logins; });
    std::vector<int> positions;
    engine::Subscription position =
        Manager().OnPlayerRankingPositionRefreshed.Subscribe([&](int p) { positions.push_back(p); });

    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); }));
    EXPECT_EQ(logins, 1);
    const PlayFabAccountInfo account = GetPlayer().PlayerPlayFabAccountInfo();
    ASSERT_TRUE(account.id && account.nickname);
    EXPECT_EQ(account.id->size(), 36u);
    EXPECT_FALSE(GetPlayer().HasChangedNickname()) << "the default name is not the player's change";
    // A player without points keeps "-" in the menu: no position is reported.
    StepUntil([] { return false; }, 1.0f);
    EXPECT_TRUE(positions.empty());

    // The skin reaches the account's avatar.
    GetPlayer().SetToken("RedToken");
    // A ranked victory: 15 points on all four boards, the menu position follows.
    Manager().FinishRankingMatch(Enums::MatchResult::Victory, false);
    ASSERT_TRUE(StepUntil([&] { return !positions.empty(); }));
    EXPECT_EQ(positions.back(), 1);
    // The avatar's update and the match's result are separate requests that the service may answer
    // in either order: the boards are read once both have been answered.
    ASSERT_TRUE(StepUntil([] { return engine::platform::WebRequest::ActiveCount() == 0; }));

    for (LeaderboardType type : {LeaderboardType::Overall, LeaderboardType::Daily, LeaderboardType::Weekly,
                                 LeaderboardType::Monthly}) {
        for (bool topTen : {false, true}) {
            SCOPED_TRACE(std::string(Enums::GetEnumName(type)) + (topTen ? " top ten" : " around"));
            std::optional<GetLeaderboardResult> board = ReadBoard(type, topTen);
            ASSERT_TRUE(board);
            ASSERT_EQ(board->Leaderboard.size(), 1u);
            const PlayerLeaderboardEntry& own = board->Leaderboard[0];
            EXPECT_EQ(own.DisplayName, *account.nickname);
            EXPECT_EQ(own.StatValue, 15);
            EXPECT_EQ(own.Position, 0);
            EXPECT_EQ(own.Profile.AvatarUrl, "RedToken");
        }
    }

    // A nickname change the player makes: the profile stores what the service accepted.
    bool changed = false;
    bool refused = false;
    Manager().UpdatePlayerDisplayName(
        "Anna Karenina", [&] { changed = true; }, [&] { refused = true; });
    ASSERT_TRUE(StepUntil([&] { return changed || refused; }));
    EXPECT_TRUE(changed);
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, "Anna Karenina");
    EXPECT_TRUE(GetPlayer().HasChangedNickname());
    EXPECT_EQ(ReadBoard(LeaderboardType::Overall, true)->Leaderboard.at(0).DisplayName, "Anna Karenina");

    // Too short for the service: refused, the profile keeps its name.
    changed = refused = false;
    Manager().UpdatePlayerDisplayName(
        "Al", [&] { changed = true; }, [&] { refused = true; });
    ASSERT_TRUE(StepUntil([&] { return changed || refused; }));
    EXPECT_TRUE(refused);
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, "Anna Karenina");

    // Empty names call neither callback.
    Manager().UpdatePlayerDisplayName(
        "", [&] { changed = true; }, [&] { refused = true; });
    changed = refused = false;
    StepUntil([] { return false; }, 0.5f);
    EXPECT_FALSE(changed || refused);

    // The server's time is UTC now (the machine's clock: the game clock is stopped by the fixture).
    std::optional<GetTimeResult> time;
    Manager().GetServerTime([&](const GetTimeResult& result) { time = result; });
    ASSERT_TRUE(StepUntil([&] { return time.has_value(); }));
    const double apart =
        std::abs((time->Time - DateTime::FromUnixSeconds(std::time(nullptr))).TotalSeconds());
    EXPECT_LT(apart, 60.0);
}

TEST_F(OnlineTest, ASecondStartLogsIntoTheSameAccountAndATypedNicknameReplacesTheDefault) {
    StartEmbedded();
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); }));
    const PlayFabAccountInfo first = GetPlayer().PlayerPlayFabAccountInfo();
    Manager().FinishRankingMatch(Enums::MatchResult::Draw, true);
    ASSERT_TRUE(StepUntil([&] {
        auto board = ReadBoard(LeaderboardType::Overall, true);
        return board && !board->Leaderboard.empty() && board->Leaderboard[0].StatValue == 10;
    }));

    // The same profile on a later start: no new account, the same name and points.
    _harness.reset();
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return PlayFabManager::IsClientLoggedIn() && !Manager().IsDuringLogin(); }));
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo(), first);
    std::optional<GetLeaderboardResult> board = ReadBoard(LeaderboardType::Overall, false);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->Leaderboard.size(), 1u);
    EXPECT_EQ(board->Leaderboard[0].StatValue, 10);

    // A new player whose typed nickname is the first player's name: the default stays, "taken".
    PlayerManager::Instance()->RemovePlayerData();
    bool succeeded = false;
    bool failed = false;
    Manager().LogIn(
        "", *first.nickname, [&] { succeeded = true; }, [&] { failed = true; });
    ASSERT_TRUE(StepUntil([&] { return succeeded || failed; }));
    EXPECT_TRUE(failed);
    const PlayFabAccountInfo second = GetPlayer().PlayerPlayFabAccountInfo();
    ASSERT_TRUE(second.nickname);
    EXPECT_NE(second.id, first.id);
    EXPECT_NE(*second.nickname, *first.nickname);

    // And a free typed nickname becomes the display name right after the default registration.
    PlayerManager::Instance()->RemovePlayerData();
    succeeded = failed = false;
    Manager().LogIn(
        "", "Tolstoy", [&] { succeeded = true; }, [&] { failed = true; });
    ASSERT_TRUE(StepUntil([&] { return succeeded || failed; }));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(GetPlayer().PlayerPlayFabAccountInfo().nickname, "Tolstoy");
}

} // namespace
} // namespace game::testing
