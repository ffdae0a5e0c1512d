// The profile in the game scene as the game builds it: loaded first, answering the match's questions,
// and counting the matches that end.
#include "app/scenes/Scenes.h"
#include "game/core/Config.h"
#include "game/match/GameManager.h"
#include "game/match/MatchServices.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerManager.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ProfileScene : public testing::ShellTest {
protected:
    ProfileScene() {
        Config config;
        config.Set("encrypted_store_password", "Edgewise#Pass216");
        config.Set("encrypted_store_salt", "Edgewise$Salt216");
        Config::SetCurrent(config);
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }
    ~ProfileScene() override {
        MatchServices::Reset();
        EncryptedPrefs::Reset();
        Config::SetCurrent(Config());
    }
};

TEST_F(ProfileScene, TheGameSceneLoadsTheProfileAndAnswersTheMatchFromIt) {
    int loads = 0;
    auto subscription = PlayerManager::OnPlayerLoaded.Subscribe([&](Player&) { ++loads; });
    LoadScene(Scenes::GAME);
    EXPECT_EQ(loads, 1);
    PlayerManager* players = PlayerManager::Instance();
    ASSERT_NE(players, nullptr);

    const MatchServices& services = MatchServices::Get();
    EXPECT_TRUE(services.shouldShowTutorial());
    EXPECT_EQ(services.currentTokenID(), "YellowToken");
    EXPECT_EQ(services.playFabNickname(), "");
    services.saveWinAgainstBot(Enums::AIDifficulty::Medium);
    EXPECT_EQ(players->GetWinsAgainstBotCount(Enums::AIDifficulty::Medium), 1);
    EXPECT_TRUE(services.hasCompletedLevelForFirstTime(1));
    services.onLevelCompleted(1, 2);
    EXPECT_FALSE(services.hasCompletedLevelForFirstTime(1));
    EXPECT_TRUE(services.hasCompletedLevelForFirstTime(2));

    GameManager::OnGameFinished(Enums::GameMode::PvP);
    EXPECT_EQ(players->GetPlayer().NumberOfCompletedGamesSinceLastRateUsPrompt(), 1);
    players->UpdatePlayerNickname("Ada");
    EXPECT_EQ(services.playFabNickname(), "Ada");
}

} // namespace
} // namespace game
