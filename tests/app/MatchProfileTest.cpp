// The match and the profile in the game scene: a win against the computer is counted in the profile,
// the player's online nickname names the player's side, and what a won match gives reaches the file in
// one save by the time the result window opens.
#include "app/scenes/Scenes.h"
#include "engine/platform/Prefs.h"
#include "game/core/Config.h"
#include "game/match/Arrow.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/match/ResultView.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerManager.h"
#include "tests/ui/ShellTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

class MatchProfileTest : public testing::ShellTest {
protected:
    MatchProfileTest() {
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }

    // Puts three of the player's tokens on the bottom row, so that TopColumn 3 wins.
    static void PlaceThreeInTheBottomRow() {
        TokenOwnerGrid board(6, std::vector<Enums::TokenOwner>(7, Enums::TokenOwner::None));
        board[5][0] = board[5][1] = board[5][2] = Enums::TokenOwner::Player;
        GameboardManager::Instance()->SetupCampaingLevelBoard(board);
    }
    static void PlayTopColumn3() {
        for (Arrow* arrow : GameboardManager::Instance()->AvailableMoves())
            if (arrow->ArrowType() == Enums::ArrowType::TopColumn && arrow->LineIndex() == 3)
                arrow->Select();
    }
};

// The profile as the preferences file holds it now; null when it holds none.
nlohmann::json ProfileOnDisk(const std::filesystem::path& dataDir) {
    engine::platform::Prefs onDisk(dataDir / engine::platform::Prefs::FILE_NAME);
    const auto key = EncryptedPrefs::Encrypt("PlayerSave");
    if (!key || !onDisk.HasKey(*key))
        return nullptr;
    return nlohmann::json::parse(EncryptedPrefs::Decrypt(onDisk.GetString(*key)).value_or("null"));
}

TEST_F(MatchProfileTest, AWinAgainstTheComputerIsCountedAndTheNicknameNamesThePlayer) {
    LoadScene(Scenes::GAME);
    StepFrames(2);
    PlayerManager& profile = *PlayerManager::Instance();
    const int before = profile.GetWinsAgainstBotCount(Enums::AIDifficulty::Medium);
    EnemyManager::Instance()->InitBot(Enums::AIDifficulty::Medium);
    GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvE, Enums::AIDifficulty::Medium));
    PlaceThreeInTheBottomRow();
    PlayTopColumn3();
    StepSeconds(3.0f);
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());
    EXPECT_EQ(profile.GetWinsAgainstBotCount(Enums::AIDifficulty::Medium), before + 1);

    profile.UpdatePlayerPlayFabAccount(PlayFabAccountInfo(std::string("id-1"), std::string("Marlowe")));
    EXPECT_EQ(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None).playerNickname, "Marlowe");
}

// Frame by frame from the winning move: the file holds the profile before the match or the one with the
// whole result (the win or the level, and its crystals), never a part of it; and the whole result is
// there by the first frame the result window is open.
TEST_F(MatchProfileTest, AWonMatchReachesTheFileInOneSaveAsTheResultWindowOpens) {
    Config config;
    config.Set("encrypted_store_password", "Edgewise#Pass216");
    config.Set("encrypted_store_salt", "Edgewise$Salt216");
    Config::SetCurrent(config);
    struct Case {
        const char* what;
        std::function<void()> start;
        const char* gained;
        nlohmann::json value;
    };
    const std::vector<Case> cases = {
        {"against the computer",
         [] {
             EnemyManager::Instance()->InitBot(Enums::AIDifficulty::Easy);
             GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvE, Enums::AIDifficulty::Easy));
             PlaceThreeInTheBottomRow();
         },
         "winsAgainstAI", nlohmann::json::parse(R"({"Easy":1})")},
        // Level 1's board holds the three tokens already.
        {"campaign level 1",
         [] { GameManager::Instance()->StartCampaignLevel(GameManager::Instance()->LevelsInfo().at(0)); },
         "unlockedLevels", nlohmann::json::parse(R"({"1":true,"2":false})")},
    };
    LoadScene(Scenes::GAME);
    StepFrames(2);
    PlayerManager::Instance()->GetPlayer().Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nlohmann::json before = ProfileOnDisk(DataDir());
        ASSERT_TRUE(before.is_object());
        const int crystals = before["crystals"]["currencyAmount"].get<int>() + 2;
        c.start();
        PlayTopColumn3();
        bool opened = false;
        for (int frame = 0; frame < 180; ++frame) {
            StepFrames(1);
            const nlohmann::json now = ProfileOnDisk(DataDir());
            const bool whole = now["crystals"]["currencyAmount"] == crystals && now[c.gained] == c.value;
            if (now != before && !whole) {
                ADD_FAILURE() << "frame " << frame << ", a part of the result: " << now.dump();
                break;
            }
            if (ResultView::Instance()->IsOpen() && !opened) {
                opened = true;
                EXPECT_TRUE(whole) << "as the window opens: " << now.dump();
            }
        }
        EXPECT_TRUE(opened);
        EXPECT_EQ(PlayerManager::Instance()->GetPlayer().GetCrystals().GetCurrencyAmount(), crystals);
        ResultView::Instance()->CloseWindow();
        StepSeconds(1.0f);
    }
    Config::SetCurrent(Config());
    EncryptedPrefs::Reset();
}

} // namespace
} // namespace game
