// The road of a ranked match in the game scene, where the scripts of tests/app cannot look: the search's
// bounds and its cancel, the draw of the opponent's strength, the coin's half turns and the face it
// rests on, the pace from the coin to the match, leaving the match-found screen midway, and the spinner
// and the pause over a ranked match without its connection. The connection monitor's answer is the one
// fake: the tests raise it as the monitor would.
#include "app/scenes/Scenes.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "game/core/Clock.h"
#include "game/core/GameTexts.h"
#include "game/core/Randomizer.h"
#include "game/core/TextExtensions.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/GameView.h"
#include "game/match/MatchData.h"
#include "game/match/TimeSliderUI.h"
#include "game/menu/MainMenuScreen.h"
#include "game/online/MatchFoundScreen.h"
#include "game/online/SearchingRankGameScreen.h"
#include "game/online/SpinningCoinAnimation.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TimeWatcher.h"
#include "game/services/AnalyticsAdapters.h"
#include "game/services/GameAnalytics.h"
#include "game/services/InternetConnectionManager.h"
#include "game/shell/LoadingSpinner.h"
#include "tests/ui/ShellTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace game {
namespace {

using Enums::AIDifficulty;
using Enums::GameMode;

const std::string MAIN_MENU_SCREEN = "MainMenu/MainMenuScreen";
const std::string SEARCH = "GameScreens/SearchingRankGameScreen";
const std::string FOUND = "GameScreens/MatchFoundScreen";
const std::string MATCH = "GameScreens/GameView";
const std::string RANKED_OK_BODY = "PopupsCanvas/OKPopupWindow/Panel/Body";
const std::string RANKED_RESULT = "Windows/RankingGameEndMatchWindow";
const std::string SPINNER_ICON = "LoadingSpinnerCanvas/LoadingSpinner/Spinner/Plate/Icon";

class RankedMatchTest : public testing::ShellTest {
public:
    RankedMatchTest() {
        Randomizer::SetSeed(17);
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
        LoadScene(Scenes::GAME);
        StepFrames(2);
        _analytics = GetWorld().GetSystem<AnalyticsAdapters>().OnLineWritten.Subscribe(
            [this](const std::string& file, const std::string& line) {
                if (file == GameAnalytics::FILE_NAME)
                    _designEvents.push_back(line);
            });
    }
    ~RankedMatchTest() override { Clock::UseSystemClock(); }

    float Frame() const { return FrameSeconds(); }
    SearchingRankGameScreen& Search() { return *SearchingRankGameScreen::Instance(); }
    MatchFoundScreen& Found() { return *MatchFoundScreen::Instance(); }
    SpinningCoinAnimation& Coin() { return *Found().Coin(); }
    GameManager& Game() { return *GameManager::Instance(); }
    LoadingSpinner& Spinner() { return *LoadingSpinner::Instance(); }

    // The menu hands over to the search as its Ranked button does once online with a nickname.
    void StartSearch() {
        MainMenuScreen::Instance()->OnBack();
        Search().TurnOnScreen();
        StepFrames(1);
    }
    // Seconds of frames until `done` holds, at most `limit`.
    float StepUntil(const std::function<bool()>& done, float limit) {
        float elapsed = 0;
        while (!done() && elapsed < limit) {
            StepFrames(1);
            elapsed += Frame();
        }
        return elapsed;
    }
    void LoseConnection() { InternetConnectionManager::Instance()->OnInternetConnectionStatusChanged(false); }
    void RegainConnection() {
        InternetConnectionManager::Instance()->OnInternetConnectionStatusChanged(true);
    }
    int EventsNamed(const std::string& name) const {
        int count = 0;
        for (const std::string& line : _designEvents)
            count += line.find("\"" + name + "\"") != std::string::npos ? 1 : 0;
        return count;
    }
    // A ranked match of the player's first move against the Easy computer, as the match-found screen
    // starts it.
    void StartRankedMatch() {
        MatchData match(GameMode::RankingMatch, AIDifficulty::Easy);
        match.playerStarts = true;
        EnemyManager::Instance()->InitBot(AIDifficulty::Easy);
        Game().StartGame(match);
        StepFrames(1);
        ASSERT_TRUE(Game().IsDuringRankingMatch());
    }

    engine::Subscription _analytics;
    std::vector<std::string> _designEvents;
};

TEST_F(RankedMatchTest, ASearchLastsTwoToTenSecondsAndItsTextRestartsWithEverySearch) {
    float shortest = 100, longest = 0;
    for (int i = 0; i < 300; ++i) {
        StartSearch();
        shortest = std::min(shortest, Search().SearchTime());
        longest = std::max(longest, Search().SearchTime());
        Search().BackToMainMenu();
    }
    EXPECT_GE(shortest, SearchingRankGameScreen::MIN_SEARCH_GAME_TIME);
    EXPECT_LE(longest, SearchingRankGameScreen::MAX_SEARCH_GAME_TIME);
    // Spread over the range, not stuck at a point.
    EXPECT_LT(shortest, 2.5f);
    EXPECT_GT(longest, 9.5f);

    // The four texts half a second each, from the first again on a new search.
    const std::string text = SEARCH + "/SearchingText";
    for (int search = 0; search < 2; ++search) {
        StartSearch();
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(
                HasText(text, std::string(SearchingRankGameScreen::SEARCHING_OPPONENT_ANIM_TEXTS[step % 4])));
            StepSeconds(SearchingRankGameScreen::ANIM_STEP_TIME);
        }
        StepSeconds(0.2f);
        Search().BackToMainMenu();
    }

    // A search that runs its course hands over to the match-found screen when its time is up.
    StartSearch();
    const float due = Search().SearchTime();
    const float took = StepUntil([&] { return IsVisible(FOUND); }, 11);
    EXPECT_NEAR(took + Frame(), due, 2 * Frame());
    EXPECT_TRUE(Hidden(SEARCH));
}

TEST_F(RankedMatchTest, ACancelledSearchSendsItsEventAndNoMatchFollows) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool cancelEvent;
        bool disconnectedPopup;
    };
    for (const Case& c : {Case{"Cancel", [this] { Tap(SEARCH + "/CancelButton"); }, true, false},
                          Case{"Escape", [this] { PressKey(engine::KeyCode::Escape); }, true, false},
                          Case{"connection lost", [this] { LoseConnection(); }, false, true}}) {
        SCOPED_TRACE(c.name);
        StartSearch();
        const int cancelled = EventsNamed("RankingGameSearchingCancelled");
        StepSeconds(1);
        c.leave();
        StepSeconds(0.6f);
        EXPECT_TRUE(Visible(MAIN_MENU_SCREEN));
        EXPECT_TRUE(Hidden(SEARCH));
        EXPECT_EQ(EventsNamed("RankingGameSearchingCancelled") - cancelled, c.cancelEvent ? 1 : 0);
        EXPECT_EQ(IsVisible(RANKED_OK_BODY) &&
                      Text(RANKED_OK_BODY) == GameTexts::DISCONNECTED_FROM_SERVER_POPUP_BODY,
                  c.disconnectedPopup);
        // Well past the longest search: nothing follows.
        StepSeconds(10);
        EXPECT_TRUE(Hidden(FOUND));
        EXPECT_FALSE(Game().IsGameStarted());
        if (c.disconnectedPopup) {
            ASSERT_TRUE(ScriptPasses("key Escape\nwait 0.6"));
        }
    }
}

TEST_F(RankedMatchTest, TheOpponentIsEasyMediumOrHardEightyFiveTenAndFivePerCent) {
    for (auto [r, difficulty] : std::vector<std::pair<float, AIDifficulty>>{{0.0f, AIDifficulty::Easy},
                                                                            {0.8499f, AIDifficulty::Easy},
                                                                            {0.85f, AIDifficulty::Medium},
                                                                            {0.9499f, AIDifficulty::Medium},
                                                                            {0.95f, AIDifficulty::Hard},
                                                                            {1.0f, AIDifficulty::Hard}})
        EXPECT_EQ(MatchFoundScreen::DifficultyFor(r), difficulty) << r;

    // Drawn by the screen itself, match after match.
    std::map<AIDifficulty, int> drawn;
    constexpr int MATCHES = 10000;
    for (int i = 0; i < MATCHES; ++i) {
        Found().TurnOnScreen();
        ++drawn[Found().CurrentMatchData()->currentAIDifficulty];
        EXPECT_NE(Found().CurrentMatchData()->opponentNickname, Found().CurrentMatchData()->playerNickname);
        Found().TurnOffScreen();
    }
    EXPECT_NEAR(drawn[AIDifficulty::Easy] / double(MATCHES), 0.85, 0.015);
    EXPECT_NEAR(drawn[AIDifficulty::Medium] / double(MATCHES), 0.10, 0.01);
    EXPECT_NEAR(drawn[AIDifficulty::Hard] / double(MATCHES), 0.05, 0.01);
}

// Tosses until each side has started once; `check` looks at one toss from the moment the coin appears.
void ForEachStarter(RankedMatchTest& test, const std::function<void(const MatchData&)>& check);

TEST_F(RankedMatchTest, TheCoinTurnsFourteenOrFifteenHalfTurnsAndRestsOnTheStartersFace) {
    EXPECT_NEAR(SpinningCoinAnimation::HalfTurnsDuration(14), 4.35f, 0.01f);
    EXPECT_NEAR(SpinningCoinAnimation::HalfTurnsDuration(15), 5.48f, 0.01f);
    ForEachStarter(*this, [&](const MatchData& match) {
        const engine::Vec2 rest = Coin().RestPosition();
        auto position = [&] {
            return engine::ui::RectTransform::Ensure(Coin().GetGameObject()).AnchoredPosition();
        };
        // The jump: from outside the screen to the resting place, the opponent's (resting) face up.
        EXPECT_GT(std::abs(position().x - rest.x), 540.0f);
        StepSeconds(SpinningCoinAnimation::JUMP_ANIM_TIME);
        EXPECT_EQ(position(), rest);
        EXPECT_FALSE(Coin().IsPlayerFaceShown());

        // Frame by frame: the face shown changes once per half turn, at the edge-on moment.
        int faceChanges = 0;
        bool playerFace = Coin().IsPlayerFaceShown();
        float previousAngle = Coin().Angle();
        const float turns = StepUntil(
            [&] {
                EXPECT_GE(Coin().Angle(), previousAngle);
                previousAngle = Coin().Angle();
                if (Coin().IsPlayerFaceShown() != playerFace) {
                    playerFace = !playerFace;
                    ++faceChanges;
                }
                return !Coin().IsSpinning();
            },
            10);
        const int halfTurns = SpinningCoinAnimation::HalfTurnsFor(match.playerStarts);
        EXPECT_EQ(halfTurns, match.playerStarts ? 15 : 14);
        EXPECT_EQ(Coin().HalfTurnsDone(), halfTurns);
        EXPECT_EQ(faceChanges, halfTurns);
        EXPECT_EQ(Coin().IsPlayerFaceShown(), match.playerStarts);
        EXPECT_NEAR(turns, SpinningCoinAnimation::HalfTurnsDuration(halfTurns), 3 * Frame());
        EXPECT_TRUE(Visible(FOUND + "/Coin/" + (match.playerStarts ? "PlayerFace" : "OpponentFace")));
    });
}

TEST_F(RankedMatchTest, TheStarterIsAnnouncedInItsColourAndTheMatchStartsTwoSecondsLater) {
    int started = 0;
    auto onStarted = Game().OnGameStarted.Subscribe([&](const MatchData&) { ++started; });
    ForEachStarter(*this, [&](const MatchData& match) {
        StepUntil([&] { return !Coin().IsSpinning(); }, 10);
        const std::string name = match.playerStarts ? match.playerNickname : match.opponentNickname;
        EXPECT_TRUE(HasText(FOUND + "/PlayerStartsText", name + " starts!"));
        const std::string& marked = Get<engine::ui::Label>(FOUND + "/PlayerStartsText").Text();
        EXPECT_NE(marked.find(match.playerStarts ? "yellow" : "red"), std::string::npos) << marked;
        const int before = started;
        const float announced = StepUntil([&] { return started > before; }, 5);
        EXPECT_NEAR(announced, 2.2f, 2 * Frame());
        EXPECT_TRUE(Hidden(FOUND));
        EXPECT_TRUE(Visible(MATCH));
        // The match is the one drawn on the screen.
        EXPECT_EQ(Game().CurrentMatchData()->currentAIDifficulty, match.currentAIDifficulty);
        EXPECT_EQ(Game().CurrentMatchData()->opponentNickname, match.opponentNickname);
        EXPECT_EQ(Game().CurrentTurn(),
                  match.playerStarts ? Enums::TurnType::PlayerTurn : Enums::TurnType::OpponentTurn);
        GameView::Instance()->BackToMainMenu();
        StepSeconds(0.5f);
    });
}

void ForEachStarter(RankedMatchTest& test, const std::function<void(const MatchData&)>& check) {
    std::map<bool, int> seen;
    for (int attempt = 0; attempt < 20 && seen.size() < 2; ++attempt) {
        MainMenuScreen::Instance()->OnBack();
        MatchFoundScreen& found = *MatchFoundScreen::Instance();
        found.TurnOnScreen();
        const MatchData match = *found.CurrentMatchData();
        if (seen[match.playerStarts]++ > 0) {
            found.BackToMainMenu();
            continue;
        }
        SCOPED_TRACE(match.playerStarts ? "the player starts" : "the opponent starts");
        while (!found.Coin()->IsSpinning())
            test.StepFrames(1);
        check(match);
        found.BackToMainMenu();
        test.StepSeconds(0.5f);
    }
    EXPECT_EQ(seen.size(), 2u);
}

// Whenever the connection goes on the match-found screen, the screen leaves with the popup and nothing
// of it goes on behind the menu: no coin, no announcement, no match.
// The player's service nickname is text a player typed: the match-found screen, the "<name> starts!"
// line and the turn panel show its characters, while the colour around it stays the game's.
TEST_F(RankedMatchTest, AHostileNicknameIsShownAsTypedOnEveryScreenOfTheMatch) {
    const std::string nickname = "<sprite name=Crystals><color=red>K";
    PlayerManager::Instance()->UpdatePlayerNickname(nickname);
    const auto expectPlain = [&](const std::string& path, const std::string& shown, const Color& nameColour) {
        const auto& label = Get<engine::ui::Label>(path);
        EXPECT_EQ(label.GetParsedText(), shown) << path;
        const auto runs = label.Runs();
        ASSERT_FALSE(runs.empty()) << path;
        EXPECT_EQ(runs.front().text.substr(0, nickname.size()), nickname) << path;
        EXPECT_EQ(runs.front().color.WithAlpha(1), nameColour.WithAlpha(1)) << path; // screens fade in
        for (const auto& run : runs)
            EXPECT_FALSE(run.IsSprite()) << path << " " << run.sprite;
    };
    const Color yellow = *engine::ui::RichText::NamedColor("yellow");
    ForEachStarter(*this, [&](const MatchData& match) {
        ASSERT_EQ(match.playerNickname, nickname);
        const auto& own = Get<engine::ui::Label>(FOUND + "/Nicknames/PlayerNickname");
        expectPlain(FOUND + "/Nicknames/PlayerNickname", nickname, own.GetColor());
        StepUntil([&] { return !Coin().IsSpinning(); }, 10);
        if (match.playerStarts)
            expectPlain(FOUND + "/PlayerStartsText", nickname + " starts!", yellow);
        StepUntil([&] { return Visible(MATCH); }, 5);
        expectPlain(MATCH + "/PlayerTurnPanel/TurnText", nickname + "'s Turn", yellow);
        GameView::Instance()->BackToMainMenu();
        StepSeconds(0.5f);
    });
}

TEST_F(RankedMatchTest, LeavingTheMatchFoundScreenStopsTheCoinAndTheAnnouncement) {
    struct Case {
        const char* name;
        float after; // seconds after the screen opened
    };
    for (const Case& c : {Case{"nicknames coming in", 0.3f}, Case{"coin jumping", 1.2f},
                          Case{"coin turning", 3.0f}, Case{"announcement", 7.5f}}) {
        SCOPED_TRACE(c.name);
        MainMenuScreen::Instance()->OnBack();
        Found().TurnOnScreen();
        StepSeconds(c.after);
        ASSERT_TRUE(Visible(FOUND));
        LoseConnection();
        StepSeconds(0.6f);
        EXPECT_TRUE(Visible(MAIN_MENU_SCREEN));
        EXPECT_TRUE(HasText(RANKED_OK_BODY, std::string(GameTexts::DISCONNECTED_FROM_SERVER_POPUP_BODY)));
        const float angle = Coin().Angle();
        StepSeconds(10);
        EXPECT_FALSE(Coin().IsSpinning());
        EXPECT_EQ(Coin().Angle(), angle);
        EXPECT_FALSE(Coin().GetGameObject().ActiveSelf());
        EXPECT_FALSE(Game().IsGameStarted());
        EXPECT_TRUE(Hidden(MATCH));
        EXPECT_TRUE(Visible(MAIN_MENU_SCREEN));
        ASSERT_TRUE(ScriptPasses("key Escape\nwait 0.6"));
        RegainConnection();
    }
}

// The connection lost during a ranked match: the spinner covers it, the bar and the computer's move wait
// where they stood, and ten seconds of spinner lose the match; back within them, the match goes on.
TEST_F(RankedMatchTest, TheSpinnerWaitsTenSecondsForTheConnectionThenTheMatchIsLost) {
    struct Case {
        float away;
        bool lost;
    };
    for (const Case& c : {Case{9, false}, Case{11, true}}) {
        SCOPED_TRACE(c.away);
        StartRankedMatch();
        auto& bar = Get<TimeSliderUI>(MATCH + "/TimeSlider");
        StepSeconds(1);
        const float left = bar.GetSlider()->Value();
        LoseConnection();
        StepSeconds(0.5f);
        EXPECT_TRUE(Visible(SPINNER_ICON));
        EXPECT_TRUE(bar.IsPaused());
        StepSeconds(c.away - 0.5f);
        EXPECT_EQ(Game().IsGameStarted(), !c.lost);
        if (c.lost) {
            StepSeconds(1.5f);
            EXPECT_TRUE(HasText(RANKED_RESULT + "/Sheet/MatchResultText", "Defeat!"));
            EXPECT_TRUE(Hidden(SPINNER_ICON));
            EXPECT_FALSE(Spinner().IsSpinnerVisible());
            ASSERT_TRUE(ScriptPasses("tap-text Continue\nwait 1"));
            RegainConnection();
            continue;
        }
        EXPECT_EQ(bar.GetSlider()->Value(), left);
        EXPECT_TRUE(Hidden(RANKED_RESULT));
        RegainConnection();
        StepSeconds(0.5f);
        EXPECT_FALSE(Spinner().IsSpinnerVisible());
        EXPECT_FALSE(bar.IsPaused());
        EXPECT_LT(bar.GetSlider()->Value(), left);
        EXPECT_TRUE(Game().IsDuringRankingMatch());
        GameView::Instance()->BackToMainMenu();
        StepSeconds(0.5f);
    }
    // Outside a ranked match a lost connection shows no spinner.
    LoseConnection();
    StepSeconds(0.5f);
    EXPECT_FALSE(Spinner().IsSpinnerVisible());
    RegainConnection();
}

// Time in the background counts on the game clock: more than ten seconds away loses a ranked match, even
// with the connection there all along.
TEST_F(RankedMatchTest, ARankedMatchLeftInTheBackgroundForMoreThanTenSecondsIsLost) {
    for (auto [away, lost] : std::vector<std::pair<double, bool>>{{9, false}, {11, true}}) {
        SCOPED_TRACE(away);
        StartRankedMatch();
        TimeWatcher::Instance()->OnAppGoPause();
        Clock::Advance(TimeSpan::FromSeconds(away));
        TimeWatcher::Instance()->OnAppGoUnpause();
        StepSeconds(0.5f);
        EXPECT_EQ(Game().IsGameStarted(), !lost);
        EXPECT_EQ(IsVisible(RANKED_RESULT), lost);
        if (lost)
            ASSERT_TRUE(ScriptPasses("tap-text Continue\nwait 1"));
        else
            GameView::Instance()->BackToMainMenu();
        StepSeconds(0.5f);
    }
}

} // namespace
} // namespace game
