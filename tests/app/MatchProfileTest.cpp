// The match and the profile in the game scene: a win against the computer is counted in the profile,
// the player's online nickname names the player's side, and what a won match gives reaches the file in
// one save by the time the result window opens (a ranked win: its crystals and its result waiting for
// the online service).
#include "app/scenes/Scenes.h"
#include "engine/platform/Prefs.h"
#include "game/core/Config.h"
#include "game/match/Arrow.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/match/ResultView.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerManager.h"
#include "tests/ui/ShellTest.h"

#include <cerrno>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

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
    ~MatchProfileTest() override { Config::SetCurrent(Config()); }

    // The game scene with the store's password and salt set, as every build sets them, so the profile
    // reaches the file; saved once, so the file holds it from the start.
    void LoadGameSceneKeepingTheProfile() {
        Config config;
        config.Set("encrypted_store_password", "Edgewise#Pass216");
        config.Set("encrypted_store_salt", "Edgewise$Salt216");
        Config::SetCurrent(config);
        LoadScene(Scenes::GAME);
        StepFrames(2);
        PlayerManager::Instance()->GetPlayer().Save();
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

// How many times `run` replaces the preferences file of `dataDir` (each save renames a new file over
// it). The renames' other half is watched too: the system folds an event into an identical one that
// waits unread just before it.
int PrefsWritesDuring(const std::filesystem::path& dataDir, const std::function<void()>& run) {
    const int events = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (events < 0 || ::inotify_add_watch(events, dataDir.c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        ADD_FAILURE() << "cannot watch " << dataDir << ": " << std::strerror(errno);
        return -1;
    }
    run();
    int writes = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(events, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            writes += (event->mask & IN_MOVED_TO) && event->len > 0 &&
                      std::string_view(event->name) == engine::platform::Prefs::FILE_NAME;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(events);
    return writes;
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
// whole result (the win, the level or the ranked result, and its crystals), never a part of it; and the
// whole result is there by the first frame the result window is open. Closing the window adds nothing.
TEST_F(MatchProfileTest, AWonMatchReachesTheFileInOneSaveAsTheResultWindowOpens) {
    using nlohmann::json;
    struct Case {
        const char* what;
        std::function<void()> start;
        int crystals;
        // The rest of the result in the saved profile.
        std::function<bool(const json& saved)> gained;
        std::function<bool()> windowOpen;
        // The window's own way back to the menu.
        std::function<void()> close;
    };
    const auto resultView = [] { return ResultView::Instance()->IsOpen(); };
    const auto closeResultView = [] { ResultView::Instance()->CloseWindow(); };
    const std::vector<Case> cases = {
        {"against the computer",
         [] {
             EnemyManager::Instance()->InitBot(Enums::AIDifficulty::Easy);
             GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvE, Enums::AIDifficulty::Easy));
             PlaceThreeInTheBottomRow();
         },
         2, [](const json& saved) { return saved["winsAgainstAI"] == json::parse(R"({"Easy":1})"); },
         resultView, closeResultView},
        // Level 1's board holds the three tokens already.
        {"campaign level 1",
         [] { GameManager::Instance()->StartCampaignLevel(GameManager::Instance()->LevelsInfo().at(0)); }, 2,
         [](const json& saved) { return saved["unlockedLevels"] == json::parse(R"({"1":true,"2":false})"); },
         resultView, closeResultView},
        // Paid doubled, and the victory waits for the online service with the doubling flag.
        {"a ranked match",
         [] {
             EnemyManager::Instance()->InitBot(Enums::AIDifficulty::Easy);
             MatchData ranked(Enums::GameMode::RankingMatch, Enums::AIDifficulty::Easy);
             ranked.playerStarts = true;
             GameManager::Instance()->StartGame(ranked);
             PlaceThreeInTheBottomRow();
         },
         8,
         [](const json& saved) {
             const json& reports = saved["pendingRankedReports"];
             return reports.is_array() && reports.size() == 1 && reports[0]["matchResult"] == 0 &&
                    reports[0]["watchedAd"] == true && reports[0]["matchId"].get<std::string>().size() == 36;
         },
         [] { return RankingGameEndMatchWindow::Instance()->IsOpen(); },
         [] { RankingGameEndMatchWindow::Instance()->OnBack(); }},
    };
    LoadGameSceneKeepingTheProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json before = ProfileOnDisk(DataDir());
        ASSERT_TRUE(before.is_object());
        const int crystals = before["crystals"]["currencyAmount"].get<int>() + c.crystals;
        c.start();
        PlayTopColumn3();
        bool opened = false;
        for (int frame = 0; frame < 180; ++frame) {
            StepFrames(1);
            const json now = ProfileOnDisk(DataDir());
            const bool whole = now["crystals"]["currencyAmount"] == crystals && c.gained(now);
            if (now != before && !whole) {
                ADD_FAILURE() << "frame " << frame << ", a part of the result: " << now.dump();
                break;
            }
            if (c.windowOpen() && !opened) {
                opened = true;
                EXPECT_TRUE(whole) << "as the window opens: " << now.dump();
            }
        }
        EXPECT_TRUE(opened);
        const json shown = ProfileOnDisk(DataDir());
        c.close();
        StepSeconds(1.0f);
        EXPECT_FALSE(c.windowOpen());
        EXPECT_EQ(ProfileOnDisk(DataDir()), shown) << "closing the window pays or reports nothing more";
        EXPECT_EQ(PlayerManager::Instance()->GetPlayer().GetCrystals().GetCurrencyAmount(), crystals);
    }
}

// However a ranked match ends (a draw or a lost connection open the window outside the match's own
// batch of saves), the window's crystals and its result reach the file in one write as it opens.
TEST_F(MatchProfileTest, TheRankedWindowPaysAndQueuesItsResultInOneWrite) {
    LoadGameSceneKeepingTheProfile();
    struct Case {
        Enums::MatchResult result;
        int points, reward;
    };
    for (const Case& c : {Case{Enums::MatchResult::Victory, 15, 4}, Case{Enums::MatchResult::Defeat, 3, 1},
                          Case{Enums::MatchResult::Draw, 5, 0}}) {
        SCOPED_TRACE(Enums::GetEnumName(c.result));
        const nlohmann::json before = ProfileOnDisk(DataDir());
        const int writes = PrefsWritesDuring(DataDir(), [&] {
            RankingGameEndMatchWindow::Instance()->ShowEndMatchWindow(c.result, c.points, c.reward);
        });
        EXPECT_EQ(writes, 1);
        const nlohmann::json after = ProfileOnDisk(DataDir());
        EXPECT_EQ(after["crystals"]["currencyAmount"],
                  before["crystals"]["currencyAmount"].get<int>() + 2 * c.reward);
        const std::size_t waiting =
            before.contains("pendingRankedReports") ? before["pendingRankedReports"].size() : 0;
        ASSERT_EQ(after["pendingRankedReports"].size(), waiting + 1);
        EXPECT_EQ(after["pendingRankedReports"].back()["matchResult"], static_cast<int>(c.result));
        RankingGameEndMatchWindow::Instance()->OnBack();
        StepSeconds(1.0f);
    }
}

} // namespace
} // namespace game
