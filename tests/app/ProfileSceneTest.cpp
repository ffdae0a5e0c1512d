// The profile in the game scene as the game builds it: loaded first, answering the match's questions,
// counting the matches that end, and telling the player once when progress cannot be saved.
#include "app/scenes/Scenes.h"
#include "engine/platform/Prefs.h"
#include "game/match/GameManager.h"
#include "game/match/MatchServices.h"
#include "game/profile/PlayerManager.h"
#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ProfileScene : public testing::ShellTest {
protected:
    ProfileScene() {
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }

    // The build's password and salt, so that the profile reaches the file.
    testing::StoreKeyInstalled _key;
};

TEST_F(ProfileScene, TheGameSceneLoadsTheProfileAndAnswersTheMatchFromIt) {
    engine::Log::Capture log;
    LoadScene(Scenes::GAME);
    // One load for the scene: a new profile, as no save is there yet.
    EXPECT_EQ(testing::ProfileLoadsLogged(log), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, testing::NEW_PROFILE_LINE));
    PlayerManager* players = PlayerManager::Instance();
    ASSERT_NE(players, nullptr);

    MatchServices& services = GameManager::Instance()->Services();
    EXPECT_TRUE(services.ShouldShowTutorial());
    EXPECT_EQ(services.CurrentTokenID(), "YellowToken");
    EXPECT_EQ(services.PlayFabNickname(), "");
    services.SaveWinAgainstBot(Enums::AIDifficulty::Medium);
    EXPECT_EQ(players->GetWinsAgainstBotCount(Enums::AIDifficulty::Medium), 1);
    EXPECT_TRUE(services.HasCompletedLevelForFirstTime(1));
    services.OnLevelCompleted(1, 2);
    EXPECT_FALSE(services.HasCompletedLevelForFirstTime(1));
    EXPECT_TRUE(services.HasCompletedLevelForFirstTime(2));

    services.CountFinishedGame(Enums::GameMode::PvP);
    EXPECT_EQ(players->GetPlayer().NumberOfCompletedGamesSinceLastRateUsPrompt(), 1);
    players->UpdatePlayerNickname("Ada");
    EXPECT_EQ(services.PlayFabNickname(), "Ada");

    // A later load (the profile's data removed) is told once, with the profile the match now answers from.
    int loads = 0;
    Player* told = nullptr;
    auto subscription = players->OnPlayerLoaded.Subscribe([&](Player& player) {
        ++loads;
        told = &player;
    });
    players->RemovePlayerData();
    Player& fresh = players->GetPlayer();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(told, &fresh);
    EXPECT_EQ(services.PlayFabNickname(), "");
    EXPECT_TRUE(services.HasCompletedLevelForFirstTime(1));
    players->GetPlayer();
    EXPECT_EQ(loads, 1);
}

// A save that cannot reach the disk (here a file-size limit; a full disk and a read-only folder fail the
// same write) is told to the player with the reason, once in the run: play goes on, the crystals stay
// in memory, and the first save after the limit is lifted writes them all.
TEST_F(ProfileScene, ASaveThatFailsIsToldOnceWithTheReasonAndPlayGoesOn) {
    const std::string OK_BODY = "PopupsCanvas/OKPopupWindow/Panel/Body";
    LoadScene(Scenes::GAME);
    StepSeconds(1.0f);
    Player& player = PlayerManager::Instance()->GetPlayer();
    const int before = player.GetCrystals().GetCurrencyAmount();
    {
        engine::platform::testing::FileSizeLimit limit(64);
        player.GetCrystals().AddCurrency(5);
        StepSeconds(0.6f);
        EXPECT_TRUE(IsVisible("PopupsCanvas/OKPopupWindow"));
        EXPECT_EQ(Text(OK_BODY), "Your progress cannot be saved: File too large");
        Tap("PopupsCanvas/OKPopupWindow/Panel/ConfirmButton");
        StepSeconds(0.6f);
        // Every later save fails too, without another word.
        player.GetCrystals().AddCurrency(5);
        player.SaveToken("MintToken");
        StepSeconds(0.6f);
        EXPECT_FALSE(IsVisible("PopupsCanvas/OKPopupWindow"));
    }
    EXPECT_EQ(player.GetCrystals().GetCurrencyAmount(), before + 10);
    player.GetCrystals().AddCurrency(1);
    EXPECT_FALSE(engine::platform::Prefs::Default().HasUnsavedChanges());
    EXPECT_EQ(engine::platform::Prefs::Default().LastWriteError(), "");
    StepSeconds(0.6f);
    EXPECT_FALSE(IsVisible("PopupsCanvas/OKPopupWindow"));
}

} // namespace
} // namespace game
