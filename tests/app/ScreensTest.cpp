// The menu, the mode selection, the match screen and the result windows in the game scene, driven as
// a player drives them (taps and keys through the event system) on the headless harness.
#include "app/MatchBoardText.h"
#include "app/scenes/Scenes.h"
#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"
#include "game/match/BoardKeyboardControl.h"
#include "game/match/GameManager.h"
#include "game/match/GameView.h"
#include "game/match/GameboardManager.h"
#include "game/match/MatchData.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/match/ResultView.h"
#include "game/match/TimeSliderUI.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerManager.h"
#include "game/ui/MainMenuScreen.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::KeyCode;
using Enums::GameMode;

constexpr const char* EMPTY_BOARD = "......./......./......./......./......./.......";

class ScreensTest : public testing::ShellTest {
protected:
    ScreensTest() {
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
        LoadScene(Scenes::GAME);
        // The screens' containers show every screen for the first frame only.
        StepFrames(2);
        Driver().SetBoardHook(&MatchBoardText::Read);
    }
    void Start(GameMode mode, Enums::AIDifficulty difficulty = Enums::AIDifficulty::None) {
        GameManager::Instance()->StartGame(MatchData(mode, difficulty));
        StepFrames(1);
    }
    std::string Board() { return MatchBoardText::Read(); }
};

TEST_F(ScreensTest, TheMenuRunsOnlyTheLastPendingActionOnceAndShowsTheRankingPosition) {
    MainMenuScreen& menu = *MainMenuScreen::Instance();
    EXPECT_TRUE(menu.IsScreenActive());
    int first = 0, second = 0;
    menu.RegisterMainMenuAction([&] { ++first; });
    menu.RegisterMainMenuAction([&] { ++second; });
    menu.TurnOnScreen(); // already on: the action runs all the same
    menu.TurnOnScreen();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    for (auto [position, text] : std::vector<std::pair<int, std::string>>{
             {0, "-"}, {-4, "-"}, {1, "1"}, {12345, "12 345"}, {1234567, "1 234 567"}}) {
        menu.RefreshPlayerRankingPosition(position);
        EXPECT_TRUE(HasText("MainMenu/MainMenuScreen/RankingBadge/RankingPosition", text)) << position;
    }
    // Without a connection result yet, the daily rewards button is dimmed but still answers.
    EXPECT_EQ(Get<engine::ui::Image>("MainMenu/MainMenuScreen/DailyRewardsButton").GetColor(),
              Constants::DISABLED);
    EXPECT_TRUE(ScriptPasses("tap-text \"Daily Rewards\"\nwait 0.6\nexpect-shown \"Daily Rewards\""));
}

TEST_F(ScreensTest, TheModeSelectionStartsEachMatchWithThePlayerToMove) {
    struct Case {
        const char* button;
        GameMode mode;
        Enums::AIDifficulty difficulty;
        bool winsShown;
    };
    for (const Case& c : {Case{"Two Players", GameMode::PvP, Enums::AIDifficulty::None, false},
                          Case{"Easy", GameMode::PvE, Enums::AIDifficulty::Easy, true},
                          Case{"Medium", GameMode::PvE, Enums::AIDifficulty::Medium, true},
                          Case{"Hard", GameMode::PvE, Enums::AIDifficulty::Hard, true}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ScriptPasses(std::string("tap-text Offline\nwait 0.6\ntap-text \"") + c.button +
                                 "\"\nwait 0.6\nexpect-shown \"Player 1's Turn\"\nexpect-tappable "
                                 "GameScreens/GameView/BackButton"));
        const auto& data = GameManager::Instance()->CurrentMatchData();
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->currentGameMode, c.mode);
        EXPECT_EQ(data->currentAIDifficulty, c.difficulty);
        EXPECT_EQ(GameManager::Instance()->CurrentTurn(), Enums::TurnType::PlayerTurn);
        EXPECT_EQ(IsVisible("GameScreens/GameView/WinsCounterPanel"), c.winsShown);
        EXPECT_FALSE(IsVisible("GameScreens/GameView/TimeSlider"));
        EXPECT_FALSE(IsVisible("GameScreens/GameView/LevelText"));
        if (c.winsShown) {
            EXPECT_TRUE(HasText("GameScreens/GameView/WinsCounterPanel/WinsAgainstText",
                                std::string("Wins (against ") + c.button + " Bot):"));
        }
        ASSERT_TRUE(ScriptPasses("tap-text Back\nwait 0.6\nexpect-shown Campaign"));
    }
}

TEST_F(ScreensTest, LeavingAMatchWhileTheComputerThinksLeavesTheBoardAsItWasAndShowsNoResult) {
    ASSERT_TRUE(ScriptPasses("tap-text Offline\nwait 0.6\ntap-text Hard\nwait 0.6\n"
                             "tap Board/Arrows/BottomColumn/BottomColumn3\nwait 0.4\ntap-text Back"));
    // The player's token was on its way and lands; the computer's answer never comes.
    StepSeconds(1.5f);
    EXPECT_EQ(Board(), "...Y.../......./......./......./......./.......");
    StepSeconds(4);
    EXPECT_EQ(Board(), "...Y.../......./......./......./......./.......");
    EXPECT_TRUE(Hidden("Windows/ResultView"));
    EXPECT_TRUE(Tappable("MainMenu/MainMenuScreen/OfflineButton"));
    // The next match starts clean.
    ASSERT_TRUE(ScriptPasses("tap-text Offline\nwait 0.6\ntap-text Easy\nwait 0.6"));
    EXPECT_EQ(Board(), EMPTY_BOARD);
}

TEST_F(ScreensTest, ARankedTurnRunsOutGreenToRedAndTheBarFreezesWhilePaused) {
    Start(GameMode::RankingMatch, Enums::AIDifficulty::Easy);
    // No way out of a ranked match but to play it.
    EXPECT_TRUE(Hidden("GameScreens/GameView/BackButton"));
    auto& bar = Get<TimeSliderUI>("GameScreens/GameView/TimeSlider");
    auto& fill = Get<engine::ui::Image>("GameScreens/GameView/TimeSlider/FillArea/Fill");
    // The coin may have given the computer the first move: it plays within its own five seconds.
    for (int frame = 0; frame < 600 && GameManager::Instance()->CurrentTurn() != Enums::TurnType::PlayerTurn;
         ++frame)
        StepFrames(1);
    ASSERT_EQ(GameManager::Instance()->CurrentTurn(), Enums::TurnType::PlayerTurn);
    ASSERT_TRUE(Visible("GameScreens/GameView/TimeSlider"));
    const std::string before = Board();
    StepSeconds(0.1f);
    EXPECT_GT(fill.GetColor().g, 0.9f);
    const float value = bar.GetSlider()->Value();
    GameView::Instance()->Pause(true);
    StepSeconds(2);
    EXPECT_EQ(bar.GetSlider()->Value(), value); // frozen where it was
    GameView::Instance()->Pause(false);
    StepSeconds(value - 0.6f);
    EXPECT_GT(fill.GetColor().r, 0.8f);
    EXPECT_LT(fill.GetColor().g, 0.2f);
    EXPECT_EQ(Board(), before);
    StepSeconds(0.7f); // the time runs out: a move is made for the player
    EXPECT_TRUE(Hidden("GameScreens/GameView/TimeSlider"));
    StepSeconds(1.0f);
    EXPECT_NE(Board(), before);
    EXPECT_FALSE(bar.IsRunning() && GameManager::Instance()->CurrentTurn() == Enums::TurnType::PlayerTurn);
}

TEST_F(ScreensTest, TheResultWindowSaysWhoWonAndOffersTheNextStepsOfTheMode) {
    struct Case {
        bool player1Won;
        GameMode mode;
        int reward;
        const char* text;
        bool playAgain;
        bool trophy;
    };
    ResultView& view = *ResultView::Instance();
    for (const Case& c : {Case{true, GameMode::PvP, 0, "Player 1 Wins!", true, true},
                          Case{false, GameMode::PvP, 0, "Player 2 Wins!", true, true},
                          Case{true, GameMode::PvE, 2, "You Won!", true, true},
                          Case{false, GameMode::PvE, 0, "You Lose!", true, false},
                          Case{true, GameMode::Tutorial, 0, "You Won!", false, true}}) {
        SCOPED_TRACE(c.text);
        auto crystals = [] {
            return PlayerManager::Instance()
                ->GetCurrencyType(Enums::CurrencyType::Crystals)
                ->GetCurrencyAmount();
        };
        const int before = crystals();
        view.ShowResultView(c.player1Won, c.mode, c.reward);
        EXPECT_EQ(crystals(), before + c.reward); // paid as the window opens
        StepSeconds(1);
        EXPECT_TRUE(ScriptPasses(std::string("expect-shown \"") + c.text + "\""));
        EXPECT_EQ(IsVisible("Windows/ResultView/Sheet/RewardText"), c.reward > 0);
        if (c.reward > 0) {
            EXPECT_TRUE(HasText("Windows/ResultView/Sheet/RewardText", "Reward: 2[Crystals]"));
        }
        EXPECT_EQ(IsVisible("Windows/ResultView/Sheet/PlayAgainButton"), c.playAgain);
        EXPECT_EQ(IsVisible("Windows/ResultView/Sheet/Trophy"), c.trophy);
        EXPECT_FALSE(IsVisible("Windows/ResultView/Sheet/NextLevelButton"));
        EXPECT_TRUE(Tappable("Windows/ResultView/Sheet/BackButton"));
        view.CloseWindow();
        StepSeconds(1);
    }
    view.OnDraw(GameMode::PvP);
    StepSeconds(1);
    EXPECT_TRUE(ScriptPasses("expect-shown Draw!\nexpect-hidden Windows/ResultView/Sheet/RewardText\n"
                             "expect-hidden Windows/ResultView/Sheet/Trophy"));

    // In the tutorial the next tap anywhere leaves for the menu.
    view.CloseWindow();
    StepSeconds(1);
    view.ShowResultView(true, GameMode::Tutorial, 0);
    StepSeconds(1);
    TapScreen({540, 300});
    StepSeconds(1);
    EXPECT_TRUE(Hidden("Windows/ResultView"));
    EXPECT_TRUE(Tappable("MainMenu/MainMenuScreen/OfflineButton"));
}

TEST_F(ScreensTest, TheWinningLineIsNamedByItsDirection) {
    using V = engine::Vec2;
    EXPECT_EQ(ResultView::DescribeLine({V{-3, 0}, V{-2, 0}, V{-1, 0}, V{0, 0}}), "Four in a row");
    EXPECT_EQ(ResultView::DescribeLine({V{1, -2.5f}, V{1, -1.5f}, V{1, -0.5f}, V{1, 0.5f}}),
              "Four in a column");
    EXPECT_EQ(ResultView::DescribeLine({V{0, 0}, V{-1, 1}, V{-2, 2}, V{-3, 3}}), "Four on a diagonal");
    EXPECT_EQ(ResultView::DescribeLine({V{0, 0}, V{1, 0}}), "");
}

TEST_F(ScreensTest, TheRankedWindowDoublesPointsAndCrystalsAndPaysOnClosing) {
    EXPECT_EQ(RankingGameEndMatchWindow::GetRankingPointsText(30), "Ranking points +30");
    EXPECT_EQ(RankingGameEndMatchWindow::GetRankingPointsText(0), "Ranking points +0");
    EXPECT_EQ(RankingGameEndMatchWindow::GetRankingPointsText(-7), "Ranking points -7");
    struct Case {
        Enums::MatchResult result;
        int points, reward;
        const char* title;
        const char* pointsText;
        const char* rewardText;
    };
    RankingGameEndMatchWindow& window = *RankingGameEndMatchWindow::Instance();
    for (const Case& c :
         {Case{Enums::MatchResult::Victory, 15, 4, "Victory!", "Ranking points +30", "Reward: 8[Crystals]"},
          Case{Enums::MatchResult::Defeat, 3, 1, "Defeat!", "Ranking points +6", "Reward: 2[Crystals]"},
          Case{Enums::MatchResult::Draw, 5, 0, "Draw", "Ranking points +10", nullptr}}) {
        SCOPED_TRACE(c.title);
        window.ShowEndMatchWindow(c.result, c.points, c.reward);
        StepSeconds(1);
        EXPECT_TRUE(HasText("Windows/RankingGameEndMatchWindow/Sheet/MatchResultText", c.title));
        EXPECT_TRUE(HasText("Windows/RankingGameEndMatchWindow/Sheet/ScoreText", c.pointsText));
        if (c.rewardText) {
            EXPECT_TRUE(HasText("Windows/RankingGameEndMatchWindow/Sheet/RewardText", c.rewardText));
        } else {
            EXPECT_TRUE(Hidden("Windows/RankingGameEndMatchWindow/Sheet/RewardText"));
        }
        EXPECT_EQ(window.CurrentMatchResult(), c.result);
        const int before =
            PlayerManager::Instance()->GetCurrencyType(Enums::CurrencyType::Crystals)->GetCurrencyAmount();
        // Escape is its back button: it closes, clears what it held and goes to the menu.
        PressKey(KeyCode::Escape);
        StepSeconds(1);
        EXPECT_TRUE(Hidden("Windows/RankingGameEndMatchWindow"));
        EXPECT_EQ(window.RewardAmount(), 0);
        EXPECT_EQ(window.ScoreToAdd(), 0);
        // Paid on closing, doubled.
        EXPECT_EQ(
            PlayerManager::Instance()->GetCurrencyType(Enums::CurrencyType::Crystals)->GetCurrencyAmount(),
            before + 2 * c.reward);
        EXPECT_TRUE(Tappable("MainMenu/MainMenuScreen/OfflineButton"));
    }
}

TEST_F(ScreensTest, TheFocusRingGoesRoundTheBorderAndJumpsAcrossItsLine) {
    using Enums::ArrowType;
    for (int i = 0; i < BoardKeyboardControl::RING_SIZE; ++i) {
        const auto [type, line] = BoardKeyboardControl::AtRing(i);
        EXPECT_EQ(BoardKeyboardControl::RingIndex(type, line), i);
    }
    auto step = [](ArrowType type, int line, KeyCode key) -> std::string {
        const auto next = BoardKeyboardControl::Step(BoardKeyboardControl::RingIndex(type, line), key);
        if (!next)
            return "stays";
        const auto [t, l] = BoardKeyboardControl::AtRing(*next);
        return std::string(Enums::GetEnumName(t)) + std::to_string(l);
    };
    EXPECT_EQ(step(ArrowType::TopColumn, 3, KeyCode::Right), "TopColumn4");
    EXPECT_EQ(step(ArrowType::TopColumn, 6, KeyCode::Right), "RightRow0"); // round the corner
    EXPECT_EQ(step(ArrowType::TopColumn, 0, KeyCode::Left), "LeftRow0");
    EXPECT_EQ(step(ArrowType::TopColumn, 2, KeyCode::Up), "stays"); // out of the board
    EXPECT_EQ(step(ArrowType::TopColumn, 2, KeyCode::Down), "BottomColumn2");
    EXPECT_EQ(step(ArrowType::RightRow, 5, KeyCode::Down), "BottomColumn6");
    EXPECT_EQ(step(ArrowType::RightRow, 1, KeyCode::Left), "LeftRow1");
    EXPECT_EQ(step(ArrowType::BottomColumn, 0, KeyCode::Left), "LeftRow5");
    EXPECT_EQ(step(ArrowType::BottomColumn, 4, KeyCode::Up), "TopColumn4");
    EXPECT_EQ(step(ArrowType::LeftRow, 0, KeyCode::Up), "TopColumn0");
    EXPECT_EQ(step(ArrowType::LeftRow, 3, KeyCode::Right), "RightRow3");
}

TEST_F(ScreensTest, KeysPlayOnlyWhenATapCouldAndOnlyOnTheMoversTurn) {
    // Over the menu the keys reach nothing.
    PressKey(KeyCode::Return);
    PressKey(KeyCode::Return);
    StepSeconds(1.5f);
    EXPECT_EQ(Board(), EMPTY_BOARD);
    EXPECT_TRUE(Hidden("Keyboard/FocusRing"));

    // Against the computer: the player's key move lands, keys during the computer's turn do nothing.
    ASSERT_TRUE(ScriptPasses("tap-text Offline\nwait 0.6\ntap-text Easy\nwait 0.6"));
    PressKey(KeyCode::Return); // shows the ring
    EXPECT_TRUE(Visible("Keyboard/FocusRing"));
    PressKey(KeyCode::Return); // plays from the top of column 3
    StepSeconds(1.0f);
    EXPECT_EQ(GameManager::Instance()->CurrentTurn(), Enums::TurnType::OpponentTurn);
    const std::string mine = Board();
    EXPECT_EQ(mine, "......./......./......./......./......./...Y...");
    PressKey(KeyCode::Right);
    PressKey(KeyCode::Return); // the computer's turn: refused as a tap would be
    StepFrames(1);
    EXPECT_EQ(Board(), mine);
    StepSeconds(2);
    EXPECT_EQ(GameManager::Instance()->CurrentTurn(), Enums::TurnType::PlayerTurn);
    // Escape on the match screen is its back button.
    PressKey(KeyCode::Escape);
    StepSeconds(0.6f);
    EXPECT_TRUE(Tappable("MainMenu/MainMenuScreen/OfflineButton"));
    EXPECT_TRUE(Hidden("Keyboard/FocusRing"));
}

TEST_F(ScreensTest, TheRateUsQuestionComesAfterTheSeventhMatchAndYesNeverAsksAgain) {
    std::vector<std::string> opened;
    engine::platform::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Player& player = PlayerManager::Instance()->GetPlayer();
    MainMenuScreen& menu = *MainMenuScreen::Instance();
    auto finishGames = [&](int n) {
        for (int i = 0; i < n; ++i)
            GameManager::OnGameFinished(GameMode::PvP);
    };
    finishGames(6);
    menu.BackToMainMenu();
    StepSeconds(1);
    EXPECT_TRUE(Hidden("PopupsCanvas/YesNoPopupWindow")); // six are not enough

    finishGames(1);
    menu.BackToMainMenu();
    StepSeconds(1);
    EXPECT_TRUE(ScriptPasses("expect-shown \"Rate Us!\"\nexpect-shown \"Do you like our game?\""));
    // Recorded as asked before any answer.
    EXPECT_EQ(player.NumberOfCompletedGamesSinceLastRateUsPrompt(), 0);
    EXPECT_TRUE(menu.IsScreenActive());
    ASSERT_TRUE(ScriptPasses("tap-text No\nwait 1"));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(player.HasGaveFeedback());

    // Asked again only after four more matches and two days; here the days have not passed.
    finishGames(10);
    menu.BackToMainMenu();
    StepSeconds(1);
    EXPECT_TRUE(Hidden("PopupsCanvas/YesNoPopupWindow"));
    engine::platform::Application::SetUrlOpener(nullptr);
}

TEST_F(ScreensTest, YesOpensTheStorePageAndTheQuestionNeverComesBack) {
    std::vector<std::string> opened;
    engine::platform::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Player& player = PlayerManager::Instance()->GetPlayer();
    for (int i = 0; i < 7; ++i)
        GameManager::OnGameFinished(GameMode::PvE);
    MainMenuScreen::Instance()->BackToMainMenu();
    StepSeconds(1);
    ASSERT_TRUE(ScriptPasses("tap-text Yes\nwait 1"));
    EXPECT_EQ(opened, std::vector<std::string>{Config::Current().Get("store_page_url")});
    EXPECT_TRUE(player.HasGaveFeedback());
    for (int i = 0; i < 20; ++i)
        GameManager::OnGameFinished(GameMode::PvE);
    MainMenuScreen::Instance()->BackToMainMenu();
    StepSeconds(1);
    EXPECT_TRUE(Hidden("PopupsCanvas/YesNoPopupWindow"));
    engine::platform::Application::SetUrlOpener(nullptr);
}

TEST_F(ScreensTest, TheWinsCounterShowsTheWinsAgainstTheChosenDifficultyWithThousandsApart) {
    Player& player = PlayerManager::Instance()->GetPlayer();
    for (int i = 0; i < 1234; ++i)
        player.IncreaseWinsAgainstBot(Enums::AIDifficulty::Medium);
    ASSERT_TRUE(ScriptPasses("tap-text Offline\nwait 0.6\ntap-text Medium\nwait 0.6"));
    EXPECT_TRUE(HasText("GameScreens/GameView/WinsCounterPanel/WinsCountText", "1 234"));
    ASSERT_TRUE(ScriptPasses("tap-text Back\nwait 0.6\ntap-text Offline\nwait 0.6\ntap-text Hard\nwait 0.6"));
    EXPECT_TRUE(HasText("GameScreens/GameView/WinsCounterPanel/WinsCountText", "0"));
}

} // namespace
} // namespace game
