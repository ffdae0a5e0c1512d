// The daily login window in the game scene as a player meets it: the days on their tiles, the waiting
// reward collected through the "Reward!" popup, and the window opening by itself when a day begins.
// The server clock is never synchronised here (no service): the window shows no countdown.
#include "game/menu/DailyLoginWindow.h"

#include "app/scenes/Scenes.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/match/GameManager.h"
#include "game/match/MatchData.h"
#include "game/menu/MainMenuScreen.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/RewardTile.h"
#include "game/services/AnalyticsAdapters.h"
#include "game/services/GameAnalytics.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

const std::string WINDOW = "DailyRewardsCanvas/DailyLoginWindow";
const std::string PANEL = WINDOW + "/Panel";
const std::string DAYS = PANEL + "/Days/Day";
const DateTime DAY_ONE_START(2026, 12, 20, 9, 0, 0, DateTimeKind::Utc);

class DailyLoginWindowTest : public testing::ShellTest {
protected:
    DailyLoginWindowTest() {
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
        LoadScene(Scenes::GAME);
        StepFrames(2);
        _analytics = GetWorld().GetSystem<AnalyticsAdapters>().OnLineWritten.Subscribe(
            [this](const std::string& file, const std::string& line) {
                if (file == GameAnalytics::FILE_NAME)
                    _designEvents.push_back(line);
            });
    }
    PlayerManager& Players() { return *PlayerManager::Instance(); }
    DailyLoginWindow& Window() { return *DailyLoginWindow::Instance(); }
    // A profile on `day` of the cycle with `waiting` to collect (empty: collected), as a save brings it.
    void LoadProfile(int day, const std::string& waiting, std::vector<std::string> tokens = {}) {
        PlayerJSON saved;
        saved.loginDaysInRow = day;
        saved.rewardToCollect = waiting;
        saved.lastLoginDate = DAY_ONE_START;
        tokens.insert(tokens.begin(), {"YellowToken", "PremiumToken"});
        saved.collectedTokens = tokens;
        saved.crystals = CurrencyJSON(Crystals(100));
        Players().SetPlayer(std::make_unique<Player>(saved));
    }
    void Open() {
        Window().ShowDailyRewardWindow();
        StepSeconds(0.8f);
    }
    std::string Tile(int day) { return DAYS + std::to_string(day); }
    bool Waiting(int day) {
        return Get<engine::ui::Animator>(Tile(day)).CurrentStateName() == RewardTile::WAITING_STATE;
    }
    int Balance() { return Players().GetPlayer().GetCrystals().GetCurrencyAmount(); }

    engine::Subscription _analytics;
    std::vector<std::string> _designEvents;
};

TEST_F(DailyLoginWindowTest, NeverSynchronisedTheWindowShowsTheDaysAndNeitherCountdownNorCollect) {
    Open();
    ASSERT_TRUE(Visible(PANEL));
    EXPECT_TRUE(HasText(PANEL + "/Title", "Daily Rewards"));
    for (int day = 1; day <= Constants::MAX_LOGIN_DAY_NUMBER; ++day) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(Visible(Tile(day)));
        EXPECT_TRUE(HasText(Tile(day) + "/DayText", "Day " + std::to_string(day)));
        EXPECT_TRUE(Hidden(Tile(day) + "/Checkmark"));
        EXPECT_FALSE(Waiting(day));
    }
    EXPECT_TRUE(Hidden(PANEL + "/TimerArea/TimerText"));
    EXPECT_TRUE(Hidden(PANEL + "/CollectArea/CollectButton"));
    EXPECT_TRUE(Tappable(PANEL + "/CloseButton"));
    Tap(PANEL + "/CloseButton");
    StepSeconds(0.8f);
    EXPECT_FALSE(Window().IsOpen());
}

// What each tile says and how its picture looks, for the rewards a cycle shows: crystals doubled,
// a skin by its description, dark until it is won or waiting to be, and the next-cycle crystals once
// the skin is owned.
TEST_F(DailyLoginWindowTest, TheTilesShowTheDoubledCrystalsAndTheSkinsAsSilhouettesUntilWon) {
    struct Case {
        const char* name;
        int day;
        const char* waiting;
        std::vector<std::string> tokens;
        int tile;
        const char* detail;
        engine::Color tint;
        bool checked;
        bool waits;
    };
    const auto WHITE = Constants::WHITE;
    const auto BLACK = Constants::BLACK;
    for (const Case& c : {
             Case{"crystals ahead", 2, "", {}, 3, "30", WHITE, false, false},
             Case{"crystals collected", 4, "", {}, 3, "30", WHITE, true, false},
             Case{"crystals waiting", 3, "Day3Crystals", {}, 3, "30", WHITE, false, true},
             Case{"a skin ahead", 3, "", {}, 7, "Flame skin", BLACK, false, false},
             Case{"a skin waiting", 7, "Day7FlameToken", {}, 7, "Flame skin", WHITE, false, true},
             Case{"a skin owned, on a day ahead", 3, "", {"MoonToken"}, 14, "200", WHITE, false, false},
             Case{"a skin owned, its day reached", 7, "", {"FlameToken"}, 7, "70", WHITE, true, false},
         }) {
        SCOPED_TRACE(c.name);
        LoadProfile(c.day, c.waiting, c.tokens);
        Open();
        const std::string tile = Tile(c.tile);
        EXPECT_TRUE(HasText(tile + "/RewardDetailText", c.detail));
        EXPECT_EQ(Get<engine::ui::Image>(tile + "/RewardIcon").GetColor(), c.tint);
        EXPECT_EQ(IsVisible(tile + "/Checkmark"), c.checked);
        EXPECT_EQ(Waiting(c.tile), c.waits);
        EXPECT_EQ(IsVisible(tile + "/Glow"), c.waits);
        Window().CloseWindow();
        StepSeconds(0.8f);
    }
}

TEST_F(DailyLoginWindowTest, AWaitingRewardIsCollectedDoubledThroughTheRewardPopupAndThenTheWindowCloses) {
    LoadProfile(3, "Day3Crystals");
    Open();
    EXPECT_TRUE(Tappable(PANEL + "/CollectArea/CollectButton"));
    EXPECT_TRUE(Hidden(PANEL + "/CloseButton"));
    EXPECT_TRUE(Hidden(PANEL + "/TimerArea/TimerText"));

    Tap(PANEL + "/CollectArea/CollectButton");
    StepSeconds(0.8f);
    const std::string popup = "PopupsCanvas/OKPopupWindow/Panel";
    EXPECT_TRUE(HasText(popup + "/Title", "Reward!"));
    EXPECT_TRUE(HasText(popup + "/Body", "You received 30[Crystals]!"));
    EXPECT_TRUE(HasText(popup + "/ConfirmButton/Label", "Close"));
    EXPECT_EQ(Balance(), 100) << "paid only once confirmed";
    Tap(popup + "/ConfirmButton");
    StepSeconds(0.8f);

    EXPECT_EQ(Balance(), 130);
    EXPECT_FALSE(Players().HasRewardToCollect());
    EXPECT_TRUE(Visible(Tile(3) + "/Checkmark"));
    EXPECT_FALSE(Waiting(3));
    EXPECT_TRUE(Hidden(PANEL + "/CollectArea/CollectButton"));
    EXPECT_TRUE(Tappable(PANEL + "/CloseButton"));
    EXPECT_EQ(_designEvents,
              (std::vector<std::string>{R"({"designEvent":"CollectReward:03"})",
                                        R"({"designEvent":"DailyRewardCollected:Day3Crystals"})"}));
}

// A saved waiting reward that the table no longer has: the day's reward is chosen again, its tile
// waits, and collecting pays it.
TEST_F(DailyLoginWindowTest, AWaitingRewardTheTableNoLongerHasPaysTheCurrentDaysReward) {
    LoadProfile(5, "Day5Gems");
    Open();
    EXPECT_TRUE(Waiting(5));
    Tap(PANEL + "/CollectArea/CollectButton");
    StepSeconds(0.8f);
    EXPECT_TRUE(HasText("PopupsCanvas/OKPopupWindow/Panel/Body", "You received 50[Crystals]!"));
    Tap("PopupsCanvas/OKPopupWindow/Panel/ConfirmButton");
    StepSeconds(0.8f);
    EXPECT_EQ(Balance(), 150);
    EXPECT_FALSE(Players().HasRewardToCollect());
}

// A reward day that begins over the main menu opens the window at once; one that begins during a
// match opens it when the menu comes back.
TEST_F(DailyLoginWindowTest, ANewRewardDayOpensTheWindowOverTheMenuOrWhenTheMenuComesBack) {
    Players().SetLoginDate(DAY_ONE_START);
    Players().SetLoginDate(DAY_ONE_START.AddHours(24));
    StepSeconds(0.8f);
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_FALSE(MainMenuScreen::Instance()->HasMainMenuAction());
    EXPECT_TRUE(Waiting(1));

    Window().CloseWindow();
    StepSeconds(0.8f);
    GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
    StepFrames(2);
    ASSERT_FALSE(MainMenuScreen::Instance()->IsScreenActive());
    Players().SetLoginDate(DAY_ONE_START.AddHours(30)); // the reward still waits: its wait starts again
    StepSeconds(0.8f);
    EXPECT_FALSE(Window().IsOpen());
    MainMenuScreen::Instance()->BackToMainMenu();
    StepSeconds(0.8f);
    EXPECT_TRUE(Window().IsVisible());
}

} // namespace
} // namespace game
