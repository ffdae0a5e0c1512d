// The match and the profile in the game scene: a win against the computer is counted in the profile,
// and the player's online nickname names the player's side.
#include "app/scenes/Scenes.h"
#include "game/match/Arrow.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/profile/PlayerManager.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MatchProfileTest : public testing::ShellTest {
protected:
    MatchProfileTest() {
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }
};

TEST_F(MatchProfileTest, AWinAgainstTheComputerIsCountedAndTheNicknameNamesThePlayer) {
    LoadScene(Scenes::GAME);
    StepFrames(2);
    PlayerManager& profile = *PlayerManager::Instance();
    const int before = profile.GetWinsAgainstBotCount(Enums::AIDifficulty::Medium);
    EnemyManager::Instance()->InitBot(Enums::AIDifficulty::Medium);
    GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvE, Enums::AIDifficulty::Medium));
    TokenOwnerGrid board(6, std::vector<Enums::TokenOwner>(7, Enums::TokenOwner::None));
    board[5][0] = board[5][1] = board[5][2] = Enums::TokenOwner::Player;
    GameboardManager::Instance()->SetupCampaingLevelBoard(board);
    for (Arrow* arrow : GameboardManager::Instance()->AvailableMoves())
        if (arrow->ArrowType() == Enums::ArrowType::TopColumn && arrow->LineIndex() == 3)
            arrow->Select();
    StepSeconds(3.0f);
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());
    EXPECT_EQ(profile.GetWinsAgainstBotCount(Enums::AIDifficulty::Medium), before + 1);

    profile.UpdatePlayerPlayFabAccount(PlayFabAccountInfo(std::string("id-1"), std::string("Marlowe")));
    EXPECT_EQ(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None).playerNickname, "Marlowe");
}

} // namespace
} // namespace game
