// Every screen, window and popup of the game scene as a player on a small phone meets it: at 360 x 640
// no visible text is drawn under 12 px or runs out of its box, no control is under 48 px and every
// button's caption stands out from its face as well as the others do; and at the
// three window shapes the buttons of each window lie inside it and its texts do not lie on each other.
// The game is driven at the reference size and looked at, at each stop, on the other screens.
#include "app/MatchBoardText.h"
#include "app/scenes/Scenes.h"
#include "engine/render/TextMeasurer.h"
#include "game/core/GameTexts.h"
#include "game/core/Sprites.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSelectionScreen.h"
#include "game/match/MatchData.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/match/ResultView.h"
#include "game/match/TutorialManager.h"
#include "game/menu/DailyLoginWindow.h"
#include "game/menu/MainMenuScreen.h"
#include "game/online/LeaderboardsWindow.h"
#include "game/online/MatchFoundScreen.h"
#include "game/online/NicknameRefusal.h"
#include "game/online/SearchingRankGameScreen.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/YesNoPopupWindow.h"
#include "tests/support/ScreenAudit.h"
#include "tests/ui/ShellTest.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace game {
namespace {

using engine::Vec2;
using engine::test::ScreenAudit;

const Vec2 REFERENCE{1080, 1920};
const Vec2 SMALL_PHONE{360, 640};
// A 1920 x 1080 window draws the 9:16 layout in the 608 x 1080 area between its bars.
const Vec2 LANDSCAPE{608, 1080};
// Where the frame line of a window's picture runs, from its edge, in reference pixels.
constexpr float FRAME_LINE = 24;

const std::string RESULT_SHEET = "Windows/ResultView/Sheet";
const std::string RANKED_SHEET = "Windows/RankingGameEndMatchWindow/Sheet";
const std::string OK_PANEL = "PopupsCanvas/OKPopupWindow/Panel";
const std::string YES_NO_PANEL = "PopupsCanvas/YesNoPopupWindow/Panel";
const std::string NICKNAME_PANEL = "PopupsCanvas/PlayFabNicknameEnterWindow/Panel";
const std::string CAPTION_PANEL = "Windows/TutorialManager/CaptionPanel";
const std::string SKIP_BUTTON = "Windows/TutorialManager/SkipTutorialButton";
const std::string LEADERBOARDS_PANEL = "LeaderboardsCanvas/LeaderboardsWindow/Panel";
const std::string DAILY_PANEL = "DailyRewardsCanvas/DailyLoginWindow/Panel";

class ReadableScreensTest : public testing::ShellTest {
protected:
    ReadableScreensTest() {
        // Real font metrics: the sizes judged are the sizes drawn.
        engine::render::TextMeasurer::Install();
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
        LoadScene(Scenes::GAME);
        StepSeconds(1);
        Driver().SetBoardHook(&MatchBoardText::Read);
    }

    // Looks at the screen as it stands on a small phone and notes what a player could not read or hit,
    // then goes back to the reference size.
    void LookOnASmallPhone(const std::string& where, const std::string& window = "") {
        SetScreenSize(SMALL_PHONE);
        StepFrames(1);
        ScreenAudit audit(Driver());
        for (const std::string& line : audit.Readability())
            _offenders.push_back(where + ": " + line);
        for (const std::string& line : audit.LowContrastCaptions())
            _offenders.push_back(where + ": " + line);
        for (engine::GameObject* canvas : GetWorld().Roots())
            for (const std::string& line : audit.OverlappingTexts(*canvas))
                _offenders.push_back(where + ": " + line);
        SetScreenSize(REFERENCE);
        StepFrames(1);
        if (!window.empty())
            LookInsideWindow(where, window);
    }

    // A window's buttons and texts inside it and apart, at every window shape.
    void LookInsideWindow(const std::string& where, const std::string& window) {
        for (Vec2 size : {REFERENCE, SMALL_PHONE, LANDSCAPE}) {
            SetScreenSize(size);
            StepFrames(1);
            ScreenAudit audit(Driver());
            const std::string at =
                where + (size == LANDSCAPE ? std::string(" at 1920x1080: ")
                                           : fmt::format(" at {:g}x{:g}: ", size.x, size.y));
            for (const std::string& line : audit.OutsideOf(Find(window), FRAME_LINE))
                _offenders.push_back(at + line);
            for (const std::string& line : audit.OverlappingTexts(Find(window)))
                _offenders.push_back(at + line);
        }
        SetScreenSize(REFERENCE);
        StepFrames(1);
    }

    void ExpectNoOffenders() { EXPECT_TRUE(_offenders.empty()) << ScreenAudit::Join(_offenders); }

    std::vector<std::string> _offenders;
};

TEST_F(ReadableScreensTest, TheMenuAndTheScreensBehindIt) {
    struct Stop {
        const char* name;
        const char* script; // from the menu
        const char* back;   // back to the menu
    };
    for (const Stop& stop : {
             Stop{"menu", "", ""},
             Stop{"mode selection", "tap-text Offline\nwait 0.6", "key Escape\nwait 0.6"},
             Stop{"campaign map", "tap-text Campaign\nwait 0.6", "key Escape\nwait 0.6"},
             Stop{"how to play", "tap-text Tutorial\nwait 0.6", "key Escape\nwait 0.6"},
             Stop{"skins", "tap-text Skins\nwait 0.6", "key Escape\nwait 0.6"},
             Stop{"settings", "tap-text Settings\nwait 0.6", "key Escape\nwait 0.6"},
         }) {
        SCOPED_TRACE(stop.name);
        ASSERT_TRUE(ScriptPasses(stop.script));
        LookOnASmallPhone(stop.name);
        ASSERT_TRUE(ScriptPasses(stop.back));
    }
    // The campaign map, scrolled to its far end.
    ASSERT_TRUE(ScriptPasses("tap-text Campaign\nwait 0.6"));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(ScriptPasses("scroll GameScreens/LevelSelectionScreen/Map -0 -3000\nwait 0.3"));
    LookOnASmallPhone("campaign map, scrolled");
    ExpectNoOffenders();
}

// The screens between the menu and a ranked match, with the longest nickname the service allows: the
// search, the match found as the coin turns, and the announcement of who starts.
TEST_F(ReadableScreensTest, TheRankedScreens) {
    PlayerManager::Instance()->UpdatePlayerPlayFabAccount(
        PlayFabAccountInfo("me", "Maximilian Wolfgang Sebas"));
    struct Stop {
        const char* name;
        std::function<void()> show;
        float settle; // seconds until what is looked at is on screen
    };
    const std::vector<Stop> stops{
        {"ranked search",
         [] {
             MainMenuScreen::Instance()->OnBack();
             SearchingRankGameScreen::Instance()->TurnOnScreen();
         },
         1.6f},
        {"match found, the coin turning", [] { MatchFoundScreen::Instance()->TurnOnScreen(); }, 2.5f},
        {"match found, who starts", [] { MatchFoundScreen::Instance()->TurnOnScreen(); }, 8.0f},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        stop.show();
        StepSeconds(stop.settle);
        LookOnASmallPhone(stop.name);
        SearchingRankGameScreen::Instance()->BackToMainMenu();
        MatchFoundScreen::Instance()->BackToMainMenu();
        StepSeconds(0.5f);
    }
    ExpectNoOffenders();
}

// The map opens on the furthest open level; whichever it is, no chapter's banner is cut by the top of
// the map: each one is wholly in view or wholly scrolled past.
TEST_F(ReadableScreensTest, TheCampaignMapNeverOpensOnAHalfBanner) {
    GameManager& game = *GameManager::Instance();
    PlayerManager& players = *PlayerManager::Instance();
    LevelSelectionScreen& map = *LevelSelectionScreen::Instance();
    const auto& levels = game.LevelsInfo();
    ScreenAudit audit(Driver());
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        players.OnLevelCompleted(levels[i].levelID, levels[i + 1].levelID);
        map.ShowLevelSelectionScreen();
        StepFrames(3);
        const engine::Rect view = audit.ScreenRect(Find("GameScreens/LevelSelectionScreen/Map/Viewport"));
        for (engine::GameObject* item :
             Find("GameScreens/LevelSelectionScreen/Map/Viewport/Content").Children()) {
            if (item->Name().rfind("Chapter", 0) != 0)
                continue;
            const engine::Rect banner = audit.ScreenRect(*item);
            EXPECT_FALSE(banner.y < view.YMax() && banner.YMax() > view.YMax())
                << item->Name() << " cut by the top of the map with level " << levels[i + 1].levelID
                << " the furthest open";
        }
        map.OnBack();
        StepFrames(1);
    }
}

TEST_F(ReadableScreensTest, ThePopups) {
    struct Stop {
        const char* name;
        std::function<void()> show;
        std::string panel;
    };
    const std::vector<Stop> stops{
        {"disconnected popup",
         [] {
             OKPopupWindow::Instance()->ShowPopup(
                 Message("", std::string(GameTexts::DISCONNECTED_FROM_SERVER_POPUP_BODY), "OK"));
         },
         OK_PANEL},
        {"daily reward popup, with its two buttons",
         [] {
             OKPopupWindow::Instance()->ShowPopup(Message(
                 std::string(GameTexts::DAILY_REWARD_POPUP_TITLE_TEXT),
                 GameTexts::GetDailyRewardPopupBodyText(
                     "160" + std::string(Sprites::GetCurrencySprite(Enums::CurrencyType::Crystals))),
                 std::string(GameTexts::CLOSE_BUTTON), [] {}, std::string(GameTexts::CANCEL_BUTTON), nullptr,
                 ""));
         },
         OK_PANEL},
        {"no-internet popup",
         [] { OKPopupWindow::Instance()->ShowPopup(Message("", "No internet connection")); }, OK_PANEL},
        {"nickname popup, its placeholder showing",
         [this] {
             MainMenuScreen::Instance()->ShowEnterNicknamePopup(nullptr);
             StepSeconds(0.8f);
         },
         NICKNAME_PANEL},
        {"nickname popup, a long name typed",
         [this] {
             MainMenuScreen::Instance()->ShowEnterNicknamePopup(nullptr);
             StepSeconds(0.8f);
             Tap(NICKNAME_PANEL + "/Input");
             Type("Maximilian Wolfgang Sebas");
         },
         NICKNAME_PANEL},
        {"nickname refused",
         [] {
             OKPopupWindow::Instance()->ShowPopup(
                 Message("", std::string(NicknameRefusal::Message(NicknameRefusal::Reason::TooShort))));
         },
         OK_PANEL},
        {"daily login window", [] { DailyLoginWindow::Instance()->ShowDailyRewardWindow(); }, DAILY_PANEL},
        {"daily login window, the skin of day 7 waiting",
         [] {
             PlayerManager& players = *PlayerManager::Instance();
             const DateTime start(2026, 12, 1, 9, 0, 0, DateTimeKind::Utc);
             players.SetLoginDate(start);
             for (int day = 1; day <= 7; ++day) {
                 players.SetLoginDate(start.AddHours(24 * day));
                 if (day < 7)
                     players.CollectReward(*DailyRewardManager::Instance()->GetRewardToCollect(), true);
             }
         },
         DAILY_PANEL},
        {"rate-us question",
         [] {
             YesNoPopupWindow::Instance()->ShowPopup(
                 Message("Rate Us!", "Do you like our game?", "Yes", nullptr, "No", nullptr));
         },
         YES_NO_PANEL},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        stop.show();
        StepSeconds(0.8f);
        LookOnASmallPhone(stop.name, stop.panel);
        ASSERT_TRUE(ScriptPasses("key Escape\nwait 0.8"));
    }
    ExpectNoOffenders();
}

TEST_F(ReadableScreensTest, EveryResultWindow) {
    GameManager& game = *GameManager::Instance();
    ResultView& result = *ResultView::Instance();
    struct Stop {
        const char* name;
        std::function<void()> show;
        std::string sheet;
    };
    const std::vector<Stop> stops{
        {"computer beaten",
         [&] {
             game.StartGame(MatchData(Enums::GameMode::PvE, Enums::AIDifficulty::Easy));
             result.ShowResultView(true, Enums::GameMode::PvE, 2);
         },
         RESULT_SHEET},
        {"two players",
         [&] {
             game.StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
             result.ShowResultView(false, Enums::GameMode::PvP, 0);
         },
         RESULT_SHEET},
        {"draw", [&] { result.OnDraw(Enums::GameMode::PvE); }, RESULT_SHEET},
        {"campaign level won, with a next level",
         [&] {
             game.StartCampaignLevel(game.LevelsInfo().front());
             result.ShowResultView(true, Enums::GameMode::Campaign, 2);
         },
         RESULT_SHEET},
        {"campaign level lost",
         [&] {
             game.StartCampaignLevel(game.LevelsInfo().front());
             result.ShowResultView(false, Enums::GameMode::Campaign, 0);
         },
         RESULT_SHEET},
        {"tutorial won", [&] { result.ShowResultView(true, Enums::GameMode::Tutorial, 0); }, RESULT_SHEET},
        {"ranked victory",
         [] {
             RankingGameEndMatchWindow::Instance()->ShowEndMatchWindow(Enums::MatchResult::Victory, 15, 4);
         },
         RANKED_SHEET},
        {"ranked draw",
         [] { RankingGameEndMatchWindow::Instance()->ShowEndMatchWindow(Enums::MatchResult::Draw, 5, 0); },
         RANKED_SHEET},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        stop.show();
        StepSeconds(1.5f);
        LookOnASmallPhone(stop.name, stop.sheet);
        if (ResultView::Instance()->IsOpen())
            ResultView::Instance()->CloseWindow();
        if (RankingGameEndMatchWindow::Instance()->IsOpen())
            RankingGameEndMatchWindow::Instance()->CloseWindow();
        StepSeconds(1);
    }
    ExpectNoOffenders();
}

// The leaderboards as the service would fill them: the player's neighbourhood with a name too long
// for its row (the player's own, which offers the nickname change), the top ten with the player
// pinned below, and an empty board. Only the player's row is a control; the others are read.
TEST_F(ReadableScreensTest, TheLeaderboards) {
    const std::string player = "Maximilian Wolfgang Sebas";
    PlayerManager::Instance()->UpdatePlayerPlayFabAccount(PlayFabAccountInfo("me", player));
    auto board = [&](int first, int count, int playerAt) {
        std::vector<PlayerLeaderboardEntry> entries;
        for (int i = 0; i < count; ++i) {
            PlayerLeaderboardEntry entry;
            entry.Position = first + i;
            entry.DisplayName = first + i == playerAt ? player : "Player " + std::to_string(first + i + 1);
            entry.StatValue = 30000 - 15 * (first + i);
            entry.Profile.AvatarUrl = "MintToken";
            entries.push_back(entry);
        }
        return entries;
    };
    std::vector<PlayerLeaderboardEntry> topTenAndPinned = board(0, 10, -1);
    topTenAndPinned.push_back(board(41, 1, 41).front());
    struct Stop {
        const char* name;
        std::vector<PlayerLeaderboardEntry> entries;
        bool playerInTopTen;
    };
    const std::vector<Stop> stops{
        {"leaderboards, the neighbourhood with a long name", board(20, 11, 25), true},
        {"leaderboards, the top ten and the pinned player", topTenAndPinned, false},
        {"leaderboards, an empty board", {}, true},
    };
    LeaderboardsWindow& window = *LeaderboardsWindow::Instance();
    window.ShowWindow(); // offline here: the query is not sent and the window stays usable
    StepSeconds(0.8f);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        window.RefreshLeaderboardView(stop.entries, stop.playerInTopTen);
        StepSeconds(0.3f);
        LookOnASmallPhone(stop.name, LEADERBOARDS_PANEL);
        // The player's row, and only it, is something to press.
        int pressable = 0;
        std::vector<engine::GameObject*> rows =
            Find(LEADERBOARDS_PANEL + "/List/Viewport/Content").Children();
        rows.push_back(&Find(LEADERBOARDS_PANEL + "/List/PinnedRow"));
        for (engine::GameObject* row : rows) {
            if (!row->ActiveInHierarchy())
                continue;
            auto* tile = row->GetComponent<RankEntryTileUI>();
            auto* button = row->GetComponent<engine::ui::Button>();
            ASSERT_TRUE(tile && button);
            EXPECT_EQ(button->IsInteractable(), tile->IsPlayer()) << row->Name();
            pressable += button->IsInteractable() ? 1 : 0;
        }
        EXPECT_EQ(pressable, stop.entries.empty() ? 0 : 1);
    }
    // Once the one change is made, the player's row is read like the others, at their height.
    PlayerManager::Instance()->UpdatePlayerNickname("Max");
    std::vector<PlayerLeaderboardEntry> after = board(20, 11, -1);
    after[5].DisplayName = "Max";
    window.RefreshLeaderboardView(after, true);
    StepSeconds(0.3f);
    engine::GameObject& own = Find(LEADERBOARDS_PANEL + "/List/Viewport/Content/Row6");
    ASSERT_TRUE(own.GetComponent<RankEntryTileUI>()->IsPlayer());
    EXPECT_FALSE(own.GetComponent<engine::ui::Button>()->IsInteractable());
    EXPECT_EQ(engine::ui::RectTransform::Ensure(own).SizeDelta().y,
              engine::ui::RectTransform::Ensure(Find(LEADERBOARDS_PANEL + "/List/Viewport/Content/Row5"))
                  .SizeDelta()
                  .y);
    ASSERT_TRUE(ScriptPasses("key Escape\nwait 0.8"));
    ExpectNoOffenders();
}

// The whole guided first match, looked at after every step of its script.
TEST_F(ReadableScreensTest, EveryStepOfTheTutorial) {
    std::ifstream file(std::string(EDGEWISE_TEST_DATA_DIR) + "/app/tutorial.script");
    ASSERT_TRUE(file) << "tests/app/tutorial.script";
    TutorialManager::Instance()->StartTutorial();
    StepSeconds(1);
    LookOnASmallPhone("tutorial, first step");
    std::string line;
    bool started = false;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        // The script's first wait is the splash and the tutorial's own delay, which happened above.
        if (!started && line.rfind("wait", 0) == 0) {
            started = true;
            continue;
        }
        ASSERT_TRUE(ScriptPasses(line)) << "tutorial.script line " << number;
        if (line.rfind("wait", 0) != 0)
            continue;
        const std::string where = "tutorial.script line " + std::to_string(number);
        LookOnASmallPhone(where);
        for (const std::string& window : {CAPTION_PANEL, RESULT_SHEET})
            if (IsVisible(window))
                LookInsideWindow(where, window);
        // "Skip" stands above the caption, never on its frame.
        if (IsVisible(CAPTION_PANEL) && IsVisible(SKIP_BUTTON)) {
            ScreenAudit audit(Driver());
            if (audit.ScreenRect(Find(SKIP_BUTTON)).Overlaps(audit.ScreenRect(Find(CAPTION_PANEL))))
                _offenders.push_back(where + ": \"Skip\" lies on the caption panel");
        }
    }
    ExpectNoOffenders();
}

} // namespace
} // namespace game
