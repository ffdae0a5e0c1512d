// Two game scenes in one process, built by the game's own scene builders: one after the other and side
// by side, with nothing put back between them. Each world has its own managers, screens and board; what
// is played in one never shows in the other, and a world that goes leaves the other running.
#include "app/MatchBoardText.h"
#include "app/scenes/Scenes.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Constants.h"
#include "game/core/DateTime.h"
#include "game/match/GameManager.h"
#include "game/match/GameView.h"
#include "game/menu/DailyLoginWindow.h"
#include "game/online/PlayFabManager.h"
#include "game/profile/PlayerManager.h"
#include "game/services/AnalyticsAdapters.h"
#include "game/services/FacebookAppEvents.h"
#include "game/services/GameAnalytics.h"
#include "game/services/InternetConnectionManager.h"
#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/engine/platform/FileText.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/ui/ShellTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace game {
namespace {

using engine::World;
using engine::test::Harness;

constexpr const char* EMPTY_BOARD = "......./......./......./......./......./.......";
constexpr const char* OFFLINE_BUTTON = "MainMenu/MainMenuScreen/OfflineButton";
constexpr const char* TWO_PLAYERS_BUTTON = "GameScreens/OfflineGamesScreen/TwoPlayersButton";
constexpr const char* DAILY_REWARDS_BUTTON = "MainMenu/MainMenuScreen/DailyRewardsButton";
constexpr const char* RANKING_POSITION = "MainMenu/MainMenuScreen/RankingBadge/RankingPosition";
constexpr const char* FIRST_ARROW = "Board/Arrows/TopColumn/TopColumn0";
constexpr const char* OK_POPUP = "PopupsCanvas/OKPopupWindow";

class GamesInOneProcess : public testing::TestDataDir, public ::testing::Test {
protected:
    // A game started as the program starts it: the scenes registered, the game scene loaded and its
    // start-up run.
    static std::unique_ptr<Harness> StartGame() {
        auto game = std::make_unique<Harness>();
        game->RegisterScenes([](World& w) { Scenes::RegisterAll(w); });
        game->LoadScene(Scenes::GAME);
        game->StepSeconds(1.0f);
        return game;
    }

    // A two-player match from the menu, and player 1's first token in column 0.
    static void PlayTheFirstMove(Harness& game) {
        game.Tap(OFFLINE_BUTTON);
        game.StepSeconds(0.6f);
        game.Tap(TWO_PLAYERS_BUTTON);
        game.StepSeconds(0.6f);
        game.Tap(FIRST_ARROW);
        game.StepSeconds(1.5f);
    }

    // What a player of that world sees and what its managers hold, read inside the world.
    struct Seen {
        bool menuShown = false, matchShown = false, matchStarted = false;
        std::string board;
        int crystals = 0;
    };
    // How many lines of the analytics file `file` (shared by every game, as the data folder is) hold
    // `fragment`.
    int LinesWith(const char* file, const std::string& fragment) const {
        const std::string text = engine::platform::testing::ReadFile(DataDir() / file);
        int count = 0;
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++count;
        return count;
    }

    static Seen Look(Harness& game) {
        World::Scope scope(game.GetWorld());
        Seen seen;
        seen.menuShown = game.IsVisible(OFFLINE_BUTTON);
        seen.matchShown = GameView::IsMatchShown();
        seen.matchStarted = GameManager::Instance()->IsGameStarted();
        seen.board = MatchBoardText::Read();
        seen.crystals =
            PlayerManager::Instance()->GetCurrencyType(Enums::CurrencyType::Crystals)->GetCurrencyAmount();
        return seen;
    }
};

TEST_F(GamesInOneProcess, OneAfterTheOtherEachStartsFromNothing) {
    auto first = StartGame();
    PlayTheFirstMove(*first);
    const Seen played = Look(*first);
    ASSERT_TRUE(played.matchStarted);
    ASSERT_EQ(played.board, "......./......./......./......./......./Y......");
    first.reset();

    // The next game's managers are new ones, none refused for the last one's shut-down.
    auto second = StartGame();
    const Seen fresh = Look(*second);
    EXPECT_TRUE(fresh.menuShown);
    EXPECT_FALSE(fresh.matchShown);
    EXPECT_FALSE(fresh.matchStarted);
    EXPECT_EQ(fresh.board, EMPTY_BOARD);
    PlayTheFirstMove(*second);
    EXPECT_EQ(Look(*second).board, "......./......./......./......./......./Y......");
}

// Every game starts its analytics services itself, whether the last one has gone or still runs.
TEST_F(GamesInOneProcess, EachGameStartsItsOwnAnalyticsServices) {
    const auto startUps = [this] {
        return std::pair(LinesWith(GameAnalytics::FILE_NAME, R"({"initialize":)"),
                         LinesWith(FacebookAppEvents::FILE_NAME, R"({"activateApp":true})"));
    };
    auto first = StartGame();
    ASSERT_EQ(startUps(), std::pair(1, 1));
    first.reset();
    auto second = StartGame();
    EXPECT_EQ(startUps(), std::pair(2, 2));
    auto third = StartGame();
    EXPECT_EQ(startUps(), std::pair(3, 3));
}

// An analytics line is its game's: the subscribers of the other world, running or gone, hear nothing
// of it, and each game counts its own matches.
TEST_F(GamesInOneProcess, AnAnalyticsLineIsHeardOnlyInTheGameThatWroteIt) {
    using ::testing::ElementsAre;
    auto left = StartGame();
    auto right = StartGame();
    const auto listen = [](Harness& game, std::vector<std::string>& heard) {
        return game.GetWorld().GetSystem<AnalyticsAdapters>().OnLineWritten.Subscribe(
            [&heard](const std::string& file, const std::string& line) {
                if (file == GameAnalytics::FILE_NAME)
                    heard.push_back(line);
            });
    };
    std::vector<std::string> leftHeard, rightHeard;
    engine::Subscription leftListening = listen(*left, leftHeard);
    engine::Subscription rightListening = listen(*right, rightHeard);
    const auto firstMatch =
        ElementsAre(R"({"designEvent":"PlayWithFriend"})", R"({"designEvent":"GamePlayedInSession:Game 01"})",
                    R"({"designEvent":"ArrowClick"})");

    PlayTheFirstMove(*left);
    EXPECT_THAT(leftHeard, firstMatch);
    EXPECT_THAT(rightHeard, ::testing::IsEmpty());

    left.reset();
    leftHeard.clear();
    PlayTheFirstMove(*right);
    EXPECT_THAT(rightHeard, firstMatch);
    EXPECT_THAT(leftHeard, ::testing::IsEmpty());
}

TEST_F(GamesInOneProcess, SideBySideEachKeepsItsOwnMatchAndOutlivesTheOther) {
    auto left = StartGame();
    auto right = StartGame();
    const Seen rightBefore = Look(*right);
    ASSERT_TRUE(rightBefore.menuShown);
    {
        World::Scope scope(left->GetWorld());
        ASSERT_NE(GameManager::Instance(), nullptr);
        World::Scope inner(right->GetWorld());
        EXPECT_NE(GameManager::Instance(), nullptr);
    }
    EXPECT_NE(GameManager::Instance(left->GetWorld()), GameManager::Instance(right->GetWorld()));

    PlayTheFirstMove(*left);
    const Seen leftPlayed = Look(*left);
    EXPECT_TRUE(leftPlayed.matchShown);
    EXPECT_TRUE(leftPlayed.matchStarted);
    EXPECT_EQ(leftPlayed.board, "......./......./......./......./......./Y......");
    // The other world ran no frame meanwhile; now it runs some and shows what it showed.
    right->StepSeconds(1.0f);
    const Seen rightAfter = Look(*right);
    EXPECT_TRUE(rightAfter.menuShown);
    EXPECT_FALSE(rightAfter.matchShown);
    EXPECT_FALSE(rightAfter.matchStarted);
    EXPECT_EQ(rightAfter.board, EMPTY_BOARD);
    EXPECT_EQ(rightAfter.crystals, rightBefore.crystals);

    // The left game closes (its destruction hooks save its profile); the right one plays on.
    left.reset();
    PlayTheFirstMove(*right);
    const Seen rightPlayed = Look(*right);
    EXPECT_TRUE(rightPlayed.matchShown);
    EXPECT_EQ(rightPlayed.board, "......./......./......./......./......./Y......");
    right->Tap("Board/Arrows/TopColumn/TopColumn1");
    right->StepSeconds(1.5f);
    EXPECT_EQ(Look(*right).board, "......./......./......./......./......./YR.....");
}

TEST_F(GamesInOneProcess, AConnectionChangeOrARankingReachesOnlyTheMenuOfItsOwnGame) {
    auto left = StartGame();
    auto right = StartGame();
    const auto buttonColor = [](Harness& game) {
        World::Scope scope(game.GetWorld());
        return game.Get<engine::ui::Image>(DAILY_REWARDS_BUTTON).GetColor();
    };
    ASSERT_EQ(buttonColor(*left), Constants::DISABLED);
    ASSERT_EQ(buttonColor(*right), Constants::DISABLED);

    // The left game's connection monitor sees the service: its menu lights the daily rewards up, the
    // right game's menu, whose monitor saw nothing, stays greyed.
    {
        World::Scope scope(left->GetWorld());
        InternetConnectionManager::Instance()->OnInternetConnectionStatusChanged(true);
    }
    EXPECT_EQ(buttonColor(*left), Constants::WHITE);
    EXPECT_EQ(buttonColor(*right), Constants::DISABLED);

    // The same for the ranking position the left game's online manager refreshed.
    const auto rankingShown = [](Harness& game) {
        World::Scope scope(game.GetWorld());
        return game.Get<engine::ui::Label>(RANKING_POSITION).Text();
    };
    {
        World::Scope scope(left->GetWorld());
        PlayFabManager::Instance()->OnPlayerRankingPositionRefreshed(7);
    }
    EXPECT_EQ(rankingShown(*left), "7");
    EXPECT_EQ(rankingShown(*right), "-");

    // And the other way round, with the left one gone: the right game still hears its own monitor.
    left.reset();
    {
        World::Scope scope(right->GetWorld());
        InternetConnectionManager::Instance()->OnInternetConnectionStatusChanged(true);
    }
    EXPECT_EQ(buttonColor(*right), Constants::WHITE);
}

TEST_F(GamesInOneProcess, AProfilesFailedSaveIsToldOnlyByTheWindowsOfItsOwnGame) {
    // The saves reach the preferences file, which the two games share as two games of one user would.
    testing::StoreKeyInstalled key;
    auto left = StartGame();
    auto right = StartGame();
    const auto addCrystals = [](Harness& game) {
        World::Scope scope(game.GetWorld());
        PlayerManager::Instance()->GetPlayer().GetCrystals().AddCurrency(5);
    };
    engine::platform::testing::FileSizeLimit limit(64);
    addCrystals(*left);
    left->StepSeconds(0.6f);
    right->StepSeconds(0.6f);
    EXPECT_TRUE(left->IsVisible(OK_POPUP));
    EXPECT_FALSE(right->IsVisible(OK_POPUP));

    // The right game's own first failure is still its first one: its player is told too, once.
    addCrystals(*right);
    right->StepSeconds(0.6f);
    EXPECT_TRUE(right->IsVisible(OK_POPUP));
    EXPECT_EQ(right->Text(std::string(OK_POPUP) + "/Panel/Body"),
              "Your progress cannot be saved: File too large");
}

TEST_F(GamesInOneProcess, AProfileLoadedByOneGameIsFollowedOnlyByThatGame) {
    auto left = StartGame();
    auto right = StartGame();
    const auto newRewardDay = [](Harness& game) {
        {
            World::Scope scope(game.GetWorld());
            const DateTime dayOne(2026, 12, 20, 9, 0, 0, DateTimeKind::Utc);
            PlayerManager::Instance()->SetLoginDate(dayOne);
            PlayerManager::Instance()->SetLoginDate(dayOne.AddHours(24));
        }
        game.StepSeconds(0.8f);
    };
    const auto rewardsWindowOpen = [](Harness& game) {
        World::Scope scope(game.GetWorld());
        return DailyLoginWindow::Instance()->IsOpen();
    };

    // The left game's profile is removed and a new one loaded: the left game's windows follow it,
    // the right game's keep following the right game's own profile.
    {
        World::Scope scope(left->GetWorld());
        PlayerManager::Instance()->RemovePlayerData();
        PlayerManager::Instance()->GetPlayer();
    }
    newRewardDay(*left);
    right->StepSeconds(0.8f);
    EXPECT_TRUE(rewardsWindowOpen(*left));
    EXPECT_FALSE(rewardsWindowOpen(*right));

    newRewardDay(*right);
    EXPECT_TRUE(rewardsWindowOpen(*right));
}

} // namespace
} // namespace game
