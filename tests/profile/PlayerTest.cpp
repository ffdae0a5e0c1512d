#include "game/profile/Player.h"

#include "game/core/Constants.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/SaveBatch.h"
#include "tests/profile/ProfileFixture.h"

#include <functional>
#include <gmock/gmock.h>
#include <map>
#include <memory>
#include <vector>

namespace game {
namespace {

using Enums::AIDifficulty;
using Enums::GameMode;
using ::testing::ElementsAre;

class PlayerTest : public testing::ProfileTest {
protected:
    void SetUp() override {
        testing::ProfileTest::SetUp();
        // A cycle of crystals with a skin on day 7 that gives crystals once owned.
        for (int day = 1; day <= Constants::MAX_LOGIN_DAY_NUMBER; ++day) {
            auto& entry = _table[day];
            entry.dailyReward = Crystals("Day" + std::to_string(day), 5 * day);
            if (day == 7) {
                auto skin = std::make_shared<DailyReward>();
                skin->rewardID = "Day7Token";
                skin->dailyRewardType = Enums::DailyRewardType::Token;
                auto preset = std::make_shared<TokenPreset>();
                preset->id = "StormToken";
                skin->tokenPreset = preset;
                entry.isOneTimeReward = true;
                entry.dailyReward = skin;
                entry.nextCycyleDailyReward = Crystals("Day7Crystals", 50);
            }
        }
    }
    // The reward table as the scene hands it to the profile.
    DailyRewardTable Table() {
        return [this](int day) -> const DailyRewardInfo* {
            const auto found = _table.find(day);
            return found == _table.end() ? nullptr : &found->second;
        };
    }
    static std::shared_ptr<DailyReward> Crystals(std::string id, int amount) {
        auto reward = std::make_shared<DailyReward>();
        reward->rewardID = std::move(id);
        reward->reward = amount;
        return reward;
    }
    // Lets a reward day begin and collects its reward.
    void PlayDay(Player& player, DateTime& now) {
        now = now + TimeSpan::FromHours(24);
        player.SetLoginDate(now, Table());
        const DailyRewardInfo& entry = _table.at(player.LoginDaysInRow());
        const auto& reward = player.ShouldGetNextCycleReward(player.LoginDaysInRow(), entry)
                                 ? entry.nextCycyleDailyReward
                                 : entry.dailyReward;
        ASSERT_EQ(player.RewardToCollect(), reward->rewardID);
        player.CollectReward(*reward, true);
    }

    const DateTime T0 = DateTime(2026, 12, 1, 12, 0, 0, DateTimeKind::Utc);
    std::map<int, DailyRewardInfo> _table;
};

TEST_F(PlayerTest, RewardDaysBeginEvery24HoursOnceTheLastRewardWasCollected) {
    Player player;
    int rewards = 0;
    auto subscription = player.OnNewRewardReceived.Subscribe([&] { ++rewards; });

    player.SetLoginDate(T0, Table()); // the first synchronised time only starts the clock
    EXPECT_EQ(player.LastLoginDate(), T0);
    EXPECT_EQ(player.LoginDaysInRow(), 0);
    player.SetLoginDate(T0 + TimeSpan::FromHours(23.5), Table());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(player.LastLoginDate(), T0);

    player.SetLoginDate(T0 + TimeSpan::FromHours(24), Table());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(player.LoginDaysInRow(), 1);
    EXPECT_EQ(player.LastLoginDate(), T0 + TimeSpan::FromHours(24));
    EXPECT_EQ(player.RewardToCollect(), "Day1");
    EXPECT_FALSE(player.IsRewardCollected(1, "Day1"));
    EXPECT_FALSE(player.IsRewardCollected(3, "Day3"));

    // Another reward than the waiting one pays nothing.
    player.CollectReward(*_table.at(2).dailyReward, true);
    EXPECT_EQ(player.RewardToCollect(), "Day1");
    player.CollectReward(*_table.at(1).dailyReward, true);
    EXPECT_EQ(player.GetCrystals().GetCurrencyAmount(), 10 + 2 * 5);
    EXPECT_TRUE(player.IsRewardCollected(1, "Day1"));
    // The collected reward is on disk at once: the crystals, and no reward waiting any more.
    EXPECT_THAT(SavedProfile(),
                ::testing::HasSubstr(R"({"crystals":{"currencyType":0,"currencyAmount":20},)"));
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("rewardToCollect":"","currentTokenID")"));
}

TEST_F(PlayerTest, TheDaySkinIsGivenOnceThenTheDayGivesItsNextCycleReward) {
    Player player;
    DateTime now = T0;
    player.SetLoginDate(now, Table());
    for (int day = 1; day <= 6; ++day)
        PlayDay(player, now);
    // Day 7 ahead, the skin not owned: the day shows its own reward.
    EXPECT_FALSE(player.ShouldGetNextCycleReward(7, _table.at(7)));
    PlayDay(player, now);
    EXPECT_TRUE(player.DoesPlayerHaveToken("StormToken"));
    // The skin is saved at once, and the save has no reward waiting any more.
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("rewardToCollect":"","currentTokenID")"));
    EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(R"("StormToken"])"));
    // Reached in this cycle and owned: the next-cycle reward from now on, also for day 7 itself.
    EXPECT_TRUE(player.ShouldGetNextCycleReward(7, _table.at(7)));
    EXPECT_FALSE(player.ShouldGetNextCycleReward(3, _table.at(3)));
    for (int day = 8; day <= 14; ++day)
        PlayDay(player, now);
    EXPECT_EQ(player.LoginDaysInRow(), 14);
    for (int day = 1; day <= 7; ++day)
        PlayDay(player, now);
    EXPECT_EQ(player.LoginDaysInRow(), 7);
    EXPECT_EQ(player.RewardToCollect(), "");
    EXPECT_TRUE(player.IsRewardCollected(7, "Day7Token"));
}

TEST_F(PlayerTest, AWaitingRewardKeepsTheDayAndIsAnnouncedAgain) {
    PlayerJSON saved;
    saved.lastLoginDate = T0;
    saved.loginDaysInRow = 3;
    saved.rewardToCollect = "Day3Reward";
    Player player(saved);
    int rewards = 0;
    auto subscription = player.OnNewRewardReceived.Subscribe([&] { ++rewards; });

    player.SetLoginDate(T0 + TimeSpan::FromHours(2), Table());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(player.LastLoginDate(), T0);
    player.SetLoginDate(T0 + TimeSpan::FromHours(30), Table());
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
    last.SetLoginDate(T0 + TimeSpan::FromDays(3), Table());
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

// Each change the player earned is in the file as soon as the operation returns.
TEST_F(PlayerTest, EveryGainIsOnDiskAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Player&)> gain;
        const char* saved;
    };
    const std::vector<Case> cases = {
        {"crystals paid", [](Player& p) { p.GetCrystals().AddCurrency(2); }, R"("currencyAmount":12})"},
        {"crystals spent", [](Player& p) { p.GetCrystals().SpendCurrency(4); }, R"("currencyAmount":6})"},
        {"a win against the computer", [](Player& p) { p.IncreaseWinsAgainstBot(AIDifficulty::Easy); },
         R"("winsAgainstAI":{"Easy":1})"},
        {"a level", [](Player& p) { p.OnLevelCompleted(1, 2); }, R"("unlockedLevels":{"1":true,"2":false})"},
        {"a skin", [](Player& p) { p.SaveToken("StormToken"); }, R"("PremiumToken","StormToken"])"},
        {"a skin selected", [](Player& p) { p.SetToken("PremiumToken"); },
         R"("currentTokenID":"PremiumToken")"},
        {"a ranked result waiting for the service",
         [](Player& p) { p.AddPendingRankedReport(RankedReport("m-1", Enums::MatchResult::Defeat, true)); },
         R"("pendingRankedReports":[{"matchId":"m-1","matchResult":1,"watchedAd":true}]})"},
        {"a ranked result the service took",
         [](Player& p) {
             p.AddPendingRankedReport(RankedReport("m-1", Enums::MatchResult::Victory, true));
             p.AddPendingRankedReport(RankedReport("m-2", Enums::MatchResult::Draw, true));
             EXPECT_FALSE(p.RemovePendingRankedReport("m-3"));
             EXPECT_TRUE(p.RemovePendingRankedReport("m-1"));
         },
         R"("pendingRankedReports":[{"matchId":"m-2","matchResult":2,"watchedAd":true}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptedPrefs::DeleteKey("PlayerSave");
        Player player;
        c.gain(player);
        EXPECT_THAT(SavedProfile(), ::testing::HasSubstr(c.saved));
        EXPECT_FALSE(player.HasUnsavedChanges());
    }
}

TEST_F(PlayerTest, ABatchWritesItsChangesOnceWhenTheLastBatchEnds) {
    auto player = std::make_unique<Player>();
    {
        SaveBatch outer(*player);
        player->OnLevelCompleted(1, 2);
        player->IncreaseWinsAgainstBot(AIDifficulty::Hard);
        {
            SaveBatch inner(*player);
            player->GetCrystals().AddCurrency(2);
        }
        EXPECT_EQ(SavedProfile(), "") << "nothing is written before the outer batch ends";
        EXPECT_TRUE(player->HasUnsavedChanges());
    }
    const std::string saved = SavedProfile();
    EXPECT_THAT(saved,
                ::testing::HasSubstr(R"({"crystals":{"currencyType":0,"currencyAmount":12},)"
                                     R"("unlockedLevels":{"1":true,"2":false},"winsAgainstAI":{"Hard":1})"));
    EXPECT_FALSE(player->HasUnsavedChanges());

    // A batch with no change writes nothing; a save inside a batch writes at once and leaves nothing
    // for the batch's end.
    EncryptedPrefs::DeleteKey("PlayerSave");
    { SaveBatch idle(*player); }
    EXPECT_EQ(SavedProfile(), "");
    {
        SaveBatch batch(*player);
        player->GetCrystals().AddCurrency(1);
        player->Save();
        EXPECT_FALSE(player->HasUnsavedChanges());
        EncryptedPrefs::DeleteKey("PlayerSave");
    }
    EXPECT_EQ(SavedProfile(), "");

    // A batch that outlives its profile ends without touching it.
    SaveBatch late(*player);
    player->GetCrystals().AddCurrency(1);
    player.reset();
    EXPECT_FALSE(late.IsHeld());
    late.End();
    EXPECT_EQ(SavedProfile(), "");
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
