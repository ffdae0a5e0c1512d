// The menu, the mode selection, the match screen and the result windows in the game scene, driven as
// a player drives them (taps and keys through the event system) on the headless harness.
#include "app/MatchBoardText.h"
#include "app/scenes/BoardBuilder.h"
#include "app/scenes/Scenes.h"
#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/BoardNotation.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"
#include "game/match/Arrow.h"
#include "game/match/BoardKeyboardControl.h"
#include "game/match/BoardTouchArea.h"
#include "game/match/EnemyManager.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"
#include "game/match/GameView.h"
#include "game/match/GameboardManager.h"
#include "game/match/MatchData.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/match/ResultView.h"
#include "game/match/TimeSliderUI.h"
#include "game/match/Token.h"
#include "game/menu/MainMenuScreen.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerManager.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>
#include <map>

namespace game {
namespace {

using engine::KeyCode;
using Enums::GameMode;

constexpr const char* EMPTY_BOARD_NOTATION = "......./......./......./......./......./.......";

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
    // Lays out tokens as a campaign level does (board notation, Y the player's side).
    void Preset(std::string_view text) {
        const game::Board board = BoardNotation::Parse(text);
        TokenOwnerGrid grid(6, std::vector<Enums::TokenOwner>(7, Enums::TokenOwner::None));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                grid[r][c] = board.GetCell({r, c});
        GameboardManager::Instance()->SetupCampaingLevelBoard(grid);
    }
    static std::string BoardWith(Coords cell) {
        std::string text = EMPTY_BOARD_NOTATION;
        if (cell.x >= 0)
            text[static_cast<std::size_t>(cell.x * 8 + cell.y)] = 'Y';
        return text;
    }
};

constexpr const char* PLAYER_PANEL = "GameScreens/GameView/PlayerTurnPanel";
constexpr const char* OPPONENT_PANEL = "GameScreens/GameView/OpponentTurnPanel";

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

// Every button of the menu opens what it names (the online ones say "No internet connection" here).
TEST_F(ScreensTest, EveryMenuButtonOpensWhatItNames) {
    struct Case {
        const char* button;
        const char* opens;
    };
    for (const Case& c : {Case{"CampaignButton", "GameScreens/LevelSelectionScreen"},
                          Case{"OfflineButton", "GameScreens/OfflineGamesScreen"},
                          Case{"TutorialButton", "GameScreens/TutorialScreen"},
                          Case{"SkinsButton", "GameScreens/TokensSelectionScreen"},
                          Case{"SettingsButton", "SettingsCanvas/SettingsWindow"},
                          Case{"LeaderboardsButton", "PopupsCanvas/OKPopupWindow"},
                          Case{"RankedButton", "PopupsCanvas/OKPopupWindow"},
                          Case{"DailyRewardsButton", "PopupsCanvas/OKPopupWindow"}}) {
        SCOPED_TRACE(c.button);
        const std::string button = std::string("MainMenu/MainMenuScreen/") + c.button;
        ASSERT_TRUE(Tappable(button));
        Tap(button);
        StepSeconds(0.6f);
        EXPECT_TRUE(Visible(c.opens));
        PressKey(KeyCode::Escape);
        StepSeconds(0.6f);
        ASSERT_TRUE(Tappable("MainMenu/MainMenuScreen/OfflineButton"));
    }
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
    EXPECT_EQ(Board(), EMPTY_BOARD_NOTATION);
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

TEST_F(ScreensTest, TheRankedWindowDoublesPointsAndCrystalsAndPaysAndReportsAsItOpens) {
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
        Player& player = PlayerManager::Instance()->GetPlayer();
        const int before = player.GetCrystals().GetCurrencyAmount();
        const std::size_t waiting = player.PendingRankedReports().size();
        window.ShowEndMatchWindow(c.result, c.points, c.reward);
        StepSeconds(1);
        // Paid doubled, and the result queued for the online service with the doubling flag.
        EXPECT_EQ(player.GetCrystals().GetCurrencyAmount(), before + 2 * c.reward);
        ASSERT_EQ(player.PendingRankedReports().size(), waiting + 1);
        EXPECT_EQ(player.PendingRankedReports().back().matchResult, c.result);
        EXPECT_TRUE(player.PendingRankedReports().back().watchedAd);
        EXPECT_TRUE(HasText("Windows/RankingGameEndMatchWindow/Sheet/MatchResultText", c.title));
        EXPECT_TRUE(HasText("Windows/RankingGameEndMatchWindow/Sheet/ScoreText", c.pointsText));
        if (c.rewardText) {
            EXPECT_TRUE(HasText("Windows/RankingGameEndMatchWindow/Sheet/RewardText", c.rewardText));
        } else {
            EXPECT_TRUE(Hidden("Windows/RankingGameEndMatchWindow/Sheet/RewardText"));
        }
        EXPECT_EQ(window.CurrentMatchResult(), c.result);
        // Escape is its back button: it closes, clears what it held and goes to the menu, and pays and
        // reports nothing more.
        PressKey(KeyCode::Escape);
        StepSeconds(1);
        EXPECT_TRUE(Hidden("Windows/RankingGameEndMatchWindow"));
        EXPECT_EQ(window.RewardAmount(), 0);
        EXPECT_EQ(window.ScoreToAdd(), 0);
        EXPECT_EQ(player.GetCrystals().GetCurrencyAmount(), before + 2 * c.reward);
        EXPECT_EQ(player.PendingRankedReports().size(), waiting + 1);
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
    EXPECT_EQ(Board(), EMPTY_BOARD_NOTATION);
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
            player.CountFinishedGame(GameMode::PvP);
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
        player.CountFinishedGame(GameMode::PvE);
    MainMenuScreen::Instance()->BackToMainMenu();
    StepSeconds(1);
    ASSERT_TRUE(ScriptPasses("tap-text Yes\nwait 1"));
    EXPECT_EQ(opened, std::vector<std::string>{Config::Current().Get("store_page_url")});
    EXPECT_TRUE(player.HasGaveFeedback());
    for (int i = 0; i < 20; ++i)
        player.CountFinishedGame(GameMode::PvE);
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

TEST_F(ScreensTest, EachTurnPanelShowsTheTokenItsSideWearsOnTheBoard) {
    struct Case {
        const char* skin;
        GameMode mode;
        Enums::AIDifficulty difficulty;
    };
    for (const Case& c : {Case{"YellowToken", GameMode::PvP, Enums::AIDifficulty::None},
                          Case{"PremiumToken", GameMode::PvP, Enums::AIDifficulty::None},
                          Case{"PremiumToken", GameMode::PvE, Enums::AIDifficulty::Easy}}) {
        SCOPED_TRACE(std::string(c.skin) + " " + std::string(Enums::GetEnumName(c.mode)));
        PlayerManager::Instance()->SetToken(c.skin);
        if (c.mode == GameMode::PvE)
            EnemyManager::Instance()->InitBot(c.difficulty);
        Start(c.mode, c.difficulty);
        // One token of each side on the board: the player's, then player 2's or the computer's.
        ASSERT_TRUE(ScriptPasses("tap Board/Arrows/TopColumn/TopColumn3\nwait 1.5"));
        if (c.mode == GameMode::PvP)
            ASSERT_TRUE(ScriptPasses("tap Board/Arrows/TopColumn/TopColumn4\nwait 1.5"));
        else
            StepSeconds(2.5f);
        std::map<Enums::TokenOwner, std::string> worn;
        for (Token* token : GetWorld().FindObjectsOfType<Token>())
            worn[token->TokenOwner()] =
                engine::render::SpriteLibrary::ReferenceOf(*token->GetSkinRenderer()->GetSprite());
        ASSERT_EQ(worn.size(), 2u);
        EXPECT_EQ(worn[Enums::TokenOwner::Player], std::string("Tokens/") + c.skin);
        EXPECT_EQ(Get<engine::ui::Image>(std::string(PLAYER_PANEL) + "/Token").Sprite(),
                  worn[Enums::TokenOwner::Player]);
        EXPECT_EQ(Get<engine::ui::Image>(std::string(OPPONENT_PANEL) + "/Token").Sprite(),
                  worn[Enums::TokenOwner::Opponent]);
        MainMenuScreen::Instance()->BackToMainMenu();
    }
}

TEST_F(ScreensTest, OnceTheMatchIsDecidedNeitherPanelNamesASide) {
    struct Case {
        const char* name;
        const char* preset;
        const char* arrow;
        const char* window;
    };
    // A line of four on the bottom row; and a grid that the last move fills without a line.
    for (const Case& c : {Case{"line", "......./......./......./......./......./YYY....",
                               "Board/Arrows/TopColumn/TopColumn3", "Player 1 Wins!"},
                          Case{"draw", ".YRYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR",
                               "Board/Arrows/LeftRow/LeftRow0", "Draw!"}}) {
        SCOPED_TRACE(c.name);
        Start(GameMode::PvP);
        Preset(c.preset);
        ASSERT_TRUE(Visible(PLAYER_PANEL));
        Tap(c.arrow);
        // Landed and searched, the result window not up yet (a line waits a second before it).
        StepSeconds(1.2f);
        EXPECT_TRUE(Hidden(PLAYER_PANEL));
        EXPECT_TRUE(Hidden(OPPONENT_PANEL));
        StepSeconds(1.5f);
        EXPECT_TRUE(ScriptPasses(std::string("expect-shown \"") + c.window + "\""));
        EXPECT_TRUE(Hidden(PLAYER_PANEL));
        EXPECT_TRUE(Hidden(OPPONENT_PANEL));
        // The next match names the side to move again.
        ASSERT_TRUE(ScriptPasses("tap-text \"Play Again\"\nwait 0.6"));
        EXPECT_TRUE(Visible(PLAYER_PANEL));
        EXPECT_TRUE(Hidden(OPPONENT_PANEL));
        ASSERT_TRUE(ScriptPasses("tap-text Back\nwait 0.6"));
    }
}

// A 360 x 640 phone: every board target is a slot one cell across, and an arrow's reaches 1.25 cells
// out from the grid, past its picture; a tap anywhere in a slot plays that arrow or cell and no other.
TEST_F(ScreensTest, TapsBesideTheBoardsPicturesPlayTheArrowOrCellWhoseSlotTheyFallIn) {
    const engine::Vec2 phone{360, 640};
    SetScreenSize(phone);
    StepFrames(1);
    const auto* camera = engine::render::Camera::Main(GetWorld());
    ASSERT_NE(camera, nullptr);
    auto pixels = [&](engine::Vec2 world) { return camera->WorldToScreen(world, phone); };
    // The strip of a column arrow, from the grid's edge out, is a finger's height; a row arrow's takes
    // all the room to the screen's edge.
    EXPECT_GE(pixels({0, 3.0f}).y - pixels({0, 3.0f + BoardTouchArea::TOUCH_REACH}).y, 48.0f);
    EXPECT_GE(pixels({0, -3.0f - BoardTouchArea::TOUCH_REACH}).y - pixels({0, -3.0f}).y, 48.0f);
    EXPECT_LE(pixels({-3.5f - BoardTouchArea::TOUCH_REACH, 0}).x, 0.0f);
    EXPECT_GE(pixels({3.5f + BoardTouchArea::TOUCH_REACH, 0}).x, phone.x);

    using Enums::ArrowType;
    struct Case {
        const char* what;
        engine::Vec2 at; // world point
        Coords landing;  // where the token goes on an empty grid; (-1, -1): no move
    };
    auto arrow = [](ArrowType type, int line, engine::Vec2 offset) {
        Move move(type, Coords(0, 0));
        for (const auto& m : game::Board(6, 7).GetAllMoves())
            if (m.arrowType == type && m.GetLineIndex() == line)
                move = m;
        return BoardBuilder::ArrowPosition(move) + offset;
    };
    const Case cases[] = {
        // Up to the far end of a column arrow's strip, and to the edges it shares with its neighbours.
        {"top 0, far out", arrow(ArrowType::TopColumn, 0, {-0.45f, 0.7f}), {5, 0}},
        {"top 3, right edge", arrow(ArrowType::TopColumn, 3, {0.45f, 0.7f}), {5, 3}},
        {"top 4, left edge", arrow(ArrowType::TopColumn, 4, {-0.45f, 0.7f}), {5, 4}},
        {"top 6, at the grid", arrow(ArrowType::TopColumn, 6, {0.3f, -0.45f}), {5, 6}},
        {"bottom 2, far out", arrow(ArrowType::BottomColumn, 2, {-0.45f, -0.7f}), {0, 2}},
        {"bottom 4, at the grid", arrow(ArrowType::BottomColumn, 4, {0.45f, 0.45f}), {0, 4}},
        // A row arrow's strip runs from the grid to the screen's edge.
        {"left 0, screen edge", arrow(ArrowType::LeftRow, 0, {-0.45f, 0.45f}), {0, 6}},
        {"left 5, at the grid", arrow(ArrowType::LeftRow, 5, {0.45f, -0.45f}), {5, 6}},
        {"right 2, screen edge", arrow(ArrowType::RightRow, 2, {0.45f, 0.45f}), {2, 0}},
        {"right 3, at the grid", arrow(ArrowType::RightRow, 3, {-0.45f, -0.45f}), {3, 0}},
        // A cell's slot is its whole square, corners between the round slots included.
        {"cell (5, 3), corner", BoardBuilder::CellCentre(5, 3) + engine::Vec2{0.47f, -0.47f}, {5, 3}},
        {"cell (0, 0), corner", BoardBuilder::CellCentre(0, 0) + engine::Vec2{-0.47f, 0.47f}, {0, 0}},
        // Beyond the grid's corner, and past a strip's reach, nothing is played.
        {"corner", {-4.1f, 3.4f}, {-1, -1}},
        {"past the reach", {0.0f, -3.0f - BoardTouchArea::TOUCH_REACH - 0.1f}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(GameMode::PvP);
        TapScreen(pixels(c.at));
        StepSeconds(1.2f);
        EXPECT_EQ(Board(), BoardWith(c.landing));
    }
}

TEST_F(ScreensTest, NoMatchScreenTextIsUnderTwelvePixelsOnAPhone) {
    // Drawn for real, so that best fit works with the fonts' own metrics.
    auto renderer = engine::render::Renderer::CreateHeadless(360, 640);
    SetScreenSize({360, 640});
    StepFrames(1);
    struct Case {
        const char* name;
        GameMode mode;
        Enums::AIDifficulty difficulty;
        std::string nickname;
    };
    for (const Case& c : {Case{"two players", GameMode::PvP, Enums::AIDifficulty::None, ""},
                          Case{"computer", GameMode::PvE, Enums::AIDifficulty::Hard, ""},
                          Case{"long name", GameMode::PvE, Enums::AIDifficulty::Easy, std::string(25, 'W')},
                          Case{"campaign", GameMode::Campaign, Enums::AIDifficulty::None, ""}}) {
        SCOPED_TRACE(c.name);
        GameManager& game = *GameManager::Instance();
        if (c.mode == GameMode::Campaign) {
            game.StartCampaignLevel(game.LevelsInfo().front());
        } else {
            MatchData data(c.mode, c.difficulty);
            if (!c.nickname.empty())
                data.playerNickname = c.nickname;
            if (c.mode == GameMode::PvE)
                EnemyManager::Instance()->InitBot(c.difficulty);
            game.StartGame(data);
        }
        StepFrames(2);
        renderer->Render(GetWorld());
        int checked = 0;
        for (engine::ui::Label* label :
             GetWorld().Find("GameScreens/GameView")->GetComponentsInChildren<engine::ui::Label>()) {
            if (label->GetParsedText().empty())
                continue;
            ++checked;
            const engine::ui::Canvas* canvas =
                label->GetGameObject().GetComponentInParent<engine::ui::Canvas>();
            ASSERT_NE(canvas, nullptr);
            EXPECT_GE(label->ResolvedFontSize() * canvas->RootCanvas().ScaleFactor(), 12.0f - 1e-3f)
                << label->GetGameObject().Name() << ": " << label->GetParsedText();
        }
        EXPECT_GT(checked, 0);
        MainMenuScreen::Instance()->BackToMainMenu();
    }
}

} // namespace
} // namespace game
