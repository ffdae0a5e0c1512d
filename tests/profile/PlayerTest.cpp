#include "game/profile/Player.h"

#include "game/core/Constants.h"
#include "game/profile/PlayerJSON.h"
#include "tests/profile/ProfileFixture.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using Enums::AIDifficulty;
using Enums::GameMode;
using ::testing::ElementsAre;

class PlayerTest : public testing::ProfileTest {
protected:
    const DateTime T0 = DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
};

TEST_F(PlayerTest, RewardDaysBeginEvery24HoursOnceTheLastRewardWasCollected) {
    Player player;
    int rewards = 0;
    auto subscription = player.OnNewRewardReceived.Subscribe([&] { ++rewards; });

    player.SetLoginDate(T0); // the first synchronised time only starts the clock
    EXPECT_EQ(player.LastLoginDate(), T0);
    EXPECT_EQ(player.LoginDaysInRow(), 0);
    player.SetLoginDate(T0 + TimeSpan::FromHours(23.5));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(player.LastLoginDate(), T0);

    player.SetLoginDate(T0 + TimeSpan::FromHours(24));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(player.LoginDaysInRow(), 1);
    EXPECT_EQ(player.LastLoginDate(), T0 + TimeSpan::FromHours(24));
    EXPECT_FALSE(player.IsRewardCollected(3, "Day3"));
}

TEST_F(PlayerTest, AWaitingRewardKeepsTheDayAndIsAnnouncedAgain) {
    PlayerJSON saved;
    saved.lastLoginDate = T0;
    saved.loginDaysInRow = 3;
    saved.rewardToCollect = "Day3Reward";
    Player player(saved);
    int rewards = 0;
    auto subscription = player.OnNewRewardReceived.Subscribe([&] { ++rewards; });

    player.SetLoginDate(T0 + TimeSpan::FromHours(2));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(player.LastLoginDate(), T0);
    player.SetLoginDate(T0 + TimeSpan::FromHours(30));
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(player.LoginDaysInRow(), 3);
    EXPECT_EQ(player.LastLoginDate(), T0 + TimeSpan::FromHours(30));

    EXPECT_FALSE(player.IsRewardCollected(3, "Day3Reward"));
    EXPECT_TRUE(player.IsRewardCollected(2, "Day2Reward"));
    EXPECT_FALSE(player.IsRewardCollected(4, "Day4Reward"));

    // After day 14 the cycle starts again at day 1.
    saved.loginDaysInRow = 14;
    saved.rewardToCollect = "";
    Player last(saved);
    last.SetLoginDate(T0 + TimeSpan::FromDays(3));
    EXPECT_EQ(last.LoginDaysInRow(), 1);
}

TEST_F(PlayerTest, LevelsAreMarkedOnlyWhenUnlockedAndSavedAtOnce) {
    Player player;
    int completed = 0;
    auto subscription = player.OnCampaignLevelCompleted.Subscribe([&] { ++completed; });

    player.MarkLevelAsCompleted(5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(SavedProfile(), "");

    player.OnLevelCompleted(1, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("unlockedLevels":{"1":true,"2":false})"));
    player.OnLevelCompleted(2, 3);
    player.OnLevelCompleted(3, 4);
    // Replaying level 2 neither locks nor resets level 3.
    player.OnLevelCompleted(2, 3);
    EXPECT_EQ(completed, 4);
    EXPECT_THAT(SavedProfile(),
                ::testing::HasSubstr(R"("unlockedLevels":{"1":true,"2":true,"3":true,"4":false})"));
}

TEST_F(PlayerTest, SkinsAreCollectedOnceAndSelectionIsSavedBeforeItIsAnnounced) {
    Player player;
    player.SaveToken("PremiumToken");
    EXPECT_EQ(SavedProfile(), ""); // owned already: nothing to save
    player.SaveToken("StormToken");
    EXPECT_THAT(player.CollectedTokens(), ElementsAre("YellowToken", "PremiumToken", "StormToken"));
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"(["YellowToken","PremiumToken","StormToken"])"));

    std::string savedWhenAnnounced;
    auto subscription = player.OnCurrentTokenChanged.Subscribe([&] { savedWhenAnnounced = SavedProfile(); });
    player.SetToken("YellowToken");
    EXPECT_EQ(savedWhenAnnounced, "");
    player.SetToken("StormToken");
    EXPECT_THAT(savedWhenAnnounced, ::testing::HasSubstr(R"("currentTokenID":"StormToken")"));
    EXPECT_TRUE(player.DoesPlayerHaveToken("StormToken"));
    EXPECT_FALSE(player.DoesPlayerHaveToken("RedToken"));
}

TEST_F(PlayerTest, TheRateUsPromptFollowsItsCounts) {
    Player player;
    for (int i = 0; i < 6; ++i)
        player.CountFinishedGame(GameMode::PvP);
    EXPECT_FALSE(player.ShouldShowFeedback());
    player.CountFinishedGame(GameMode::Tutorial);
    EXPECT_TRUE(player.ShouldShowFeedback());

    player.OnShowRateUs();
    EXPECT_EQ(player.LastRateUsPopupDate(), DateTime::Now());
    EXPECT_EQ(player.LastRateUsPopupDate().Kind(), DateTimeKind::Local);
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("hasShownRateUsPopupForFirstTime":true)"));
    // Within two days of the prompt nothing is counted.
    Clock::Advance(TimeSpan::FromHours(47));
    for (int i = 0; i < 10; ++i)
        player.CountFinishedGame(GameMode::PvE);
    EXPECT_EQ(player.NumberOfCompletedGamesSinceLastRateUsPrompt(), 0);
    Clock::Advance(TimeSpan::FromHours(1));
    for (int i = 0; i < 3; ++i)
        player.CountFinishedGame(GameMode::Campaign);
    EXPECT_FALSE(player.ShouldShowFeedback());
    player.CountFinishedGame(GameMode::RankingMatch);
    EXPECT_TRUE(player.ShouldShowFeedback());

    player.GaveFeedback();
    EXPECT_FALSE(player.ShouldShowFeedback());
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("hasGaveFeedback":true)"));
}

TEST_F(PlayerTest, AccountNicknameWinsAndCurrencies) {
    Player player;
    EXPECT_FALSE(player.HasPlayFabAccount());
    EXPECT_FALSE(player.HasPlayFabNickname());
    player.UpdatePlayerPlayFabAccount(PlayFabAccountInfo("ID42", ""));
    EXPECT_TRUE(player.HasPlayFabAccount());
    EXPECT_FALSE(player.HasPlayFabNickname());
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("playFabAccountInfo":{"id":"ID42","nickname":""})"));

    int renamed = 0;
    auto subscription = player.OnPlayerChangedNickname.Subscribe([&] { ++renamed; });
    player.UpdatePlayerNickname("Swift Turtle");
    player.UpdatePlayerNickname("Swift Turtle");
    EXPECT_EQ(renamed, 1);
    EXPECT_TRUE(player.HasChangedNickname());
    EXPECT_EQ(*player.PlayerPlayFabAccountInfo().id, "ID42");
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"({"id":"ID42","nickname":"Swift Turtle"})"));

    player.IncreaseWinsAgainstBot(AIDifficulty::Hard);
    player.IncreaseWinsAgainstBot(AIDifficulty::Easy);
    player.IncreaseWinsAgainstBot(AIDifficulty::Hard);
    EXPECT_EQ(*player.WinsAgainstAI().Find(AIDifficulty::Hard), 2);
    EXPECT_THAT(player.Save(), ::testing::HasSubstr(R"("winsAgainstAI":{"Hard":2,"Easy":1})"));

    EXPECT_EQ(player.GetCurrencyType(Enums::CurrencyType::Crystals), &player.GetCrystals());
    EXPECT_EQ(player.GetCurrencyType(Enums::CurrencyType::RankingPoints), nullptr);
    player.SwitchNotificationsState(true);
    EXPECT_TRUE(player.IsNotificationsDisabled());
}

} // namespace
} // namespace game
