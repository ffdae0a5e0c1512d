#include "game/profile/PlayerManager.h"

#include "engine/platform/Application.h"
#include "game/core/Constants.h"
#include "game/profile/EncryptedPrefs.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/PrefsCipher.h"
#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/support/Harness.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using engine::Log;
using engine::LogLevel;
using engine::platform::Application;
using Enums::AIDifficulty;
using Enums::CurrencyType;
using Enums::TokenState;
using ::testing::HasSubstr;
using testing::NEW_PROFILE_TEXT;
using testing::SAVE_KEY_STORED;

class PlayerManagerTest : public testing::ProfileTest {
protected:
    void TearDown() override {
        testing::ProfileTest::TearDown();
        Application::ResetState();
    }

    PlayerManager& CreateManager() {
        return _harness.GetWorld().CreateObject("PlayerManager").AddComponent<PlayerManager>();
    }
    void DestroyManager(PlayerManager& manager) {
        _harness.GetWorld().DestroyImmediate(&manager.GetGameObject());
    }

    engine::test::Harness _harness;
};

TEST_F(PlayerManagerTest, AFirstStartMakesANewProfileThatTheFirstPauseWrites) {
    Log::Capture log;
    PlayerManager& manager = CreateManager();
    EXPECT_EQ(testing::ProfileLoadsLogged(log), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, testing::NEW_PROFILE_LINE));
    EXPECT_TRUE(manager.GetPlayer().ShouldShowTutorial());
    EXPECT_EQ(testing::ProfileLoadsLogged(log), 1);
    EXPECT_EQ(Application::TargetFrameRate(), PlayerManager::TARGET_FRAME_RATE);
    EXPECT_EQ(SavedProfile(), "");

    Application::SetPaused(true);
    EXPECT_EQ(SavedProfile(), NEW_PROFILE_TEXT);
    Application::SetPaused(false);

    // A later load is told with the profile loaded: here the saved one, once its copy in memory is gone.
    int loads = 0;
    Player* told = nullptr;
    auto subscription = manager.OnPlayerLoaded.Subscribe([&](Player& player) {
        ++loads;
        told = &player;
    });
    manager.SetPlayer(nullptr);
    Player& loaded = manager.GetPlayer();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(told, &loaded);
    EXPECT_TRUE(log.Contains(LogLevel::Info, testing::SAVED_PROFILE_LINE));
    EXPECT_FALSE(loaded.ShouldShowTutorial());

    manager.AddCurrency(CurrencyType::Crystals, 5);
    DestroyManager(manager);
    EXPECT_THAT(SavedProfile(), HasSubstr(R"("currencyAmount":15)"));
}

// The manager tells the save failures of the profile it holds, whichever that is: one it loaded anew
// or was handed, never one it does not hold.
TEST_F(PlayerManagerTest, TheSaveFailuresOfTheProfileHeldAreTold) {
    PlayerManager& manager = CreateManager();
    std::vector<std::string> failures;
    auto subscription =
        manager.OnSaveFailed.Subscribe([&](const std::string& why) { failures.push_back(why); });
    Player& first = manager.GetPlayer();
    engine::platform::testing::FileSizeLimit limit(64);
    first.Save();
    EXPECT_EQ(failures, std::vector<std::string>{"File too large"});

    manager.RemovePlayerData();
    Player& reloaded = manager.GetPlayer();
    reloaded.Save();
    EXPECT_EQ(failures.size(), 2u);

    auto handed = std::make_unique<Player>();
    Player& held = *handed;
    manager.SetPlayer(std::move(handed));
    held.Save();
    EXPECT_EQ(failures.size(), 3u);

    Player loose;
    loose.Save();
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures.back(), "File too large");
}

TEST_F(PlayerManagerTest, ASavedProfileIsLoadedAndSavedBackWhenTheManagerGoes) {
    const std::string saved =
        R"({"crystals":{"currencyType":0,"currencyAmount":250},"unlockedLevels":{"1":true,"2":false},)"
        R"("winsAgainstAI":{"Medium":1},"lastLoginDate":"2026-12-22T08:00:00Z",)"
        R"("collectedTokens":["YellowToken","PremiumToken"],"rewardToCollect":"","currentTokenID":"PremiumToken",)"
        R"("loginDaysInRow":2,"hasGaveFeedback":false,"playFabAccountInfo":{"id":"P1","nickname":"Ada"},)"
        R"("numberOfCompletedGamesSinceLastRateUsPrompt":1,"hasShownRateUsPopupForFirstTime":false,)"
        R"("lastRateUsPopupDate":"0001-01-01T00:00:00","isNotificationsDisabled":false,"hasChangedNickname":true})";
    ASSERT_TRUE(EncryptedPrefs::SetString("PlayerSave", saved));
    PlayerManager& manager = CreateManager();
    EXPECT_FALSE(manager.GetPlayer().ShouldShowTutorial());
    EXPECT_EQ(manager.GetCurrentRewardDay(), 2);
    EXPECT_EQ(manager.GetNextRewardDate().ToIsoString(), "2026-12-23T08:00:00Z");
    EXPECT_TRUE(manager.HasPlayFabNickname());
    DestroyManager(manager);
    EXPECT_EQ(SavedProfile(), saved);
}

TEST_F(PlayerManagerTest, OperationsAnswerFromTheProfile) {
    PlayerManager& manager = CreateManager();
    EXPECT_EQ(manager.GetTokenState("YellowToken"), TokenState::Active);
    EXPECT_EQ(manager.GetTokenState("PremiumToken"), TokenState::Purchased);
    EXPECT_EQ(manager.GetTokenState("StormToken"), TokenState::NotPurchased);
    manager.SaveToken("StormToken");
    manager.SetToken("StormToken");
    EXPECT_EQ(manager.GetTokenState("StormToken"), TokenState::Active);
    EXPECT_EQ(manager.GetTokenState("YellowToken"), TokenState::Purchased);

    EXPECT_EQ(manager.GetLevelData(1), std::make_pair(true, false));
    EXPECT_EQ(manager.GetLevelData(2), std::make_pair(false, false));
    EXPECT_TRUE(manager.HasCompletedLevelForFirstTime(1));
    manager.OnLevelCompleted(1, 2);
    EXPECT_EQ(manager.GetLevelData(1), std::make_pair(true, true));
    EXPECT_FALSE(manager.HasCompletedLevelForFirstTime(1));
    EXPECT_TRUE(manager.HasCompletedLevelForFirstTime(2));

    EXPECT_EQ(manager.GetWinsAgainstBotCount(AIDifficulty::Hard), 0);
    manager.SaveWinAgainstBot(AIDifficulty::Hard);
    manager.SaveWinAgainstBot(AIDifficulty::Hard);
    EXPECT_EQ(manager.GetWinsAgainstBotCount(AIDifficulty::Hard), 2);

    manager.ClaimReward(0);
    manager.ClaimReward(-5);
    EXPECT_EQ(manager.GetCurrencyType(CurrencyType::Crystals)->GetCurrencyAmount(), 10);
    manager.ClaimReward(4);
    manager.SpendCurrency(CurrencyType::Crystals, 20); // too much: nothing
    manager.SpendCurrency(CurrencyType::Crystals, 14);
    EXPECT_EQ(manager.GetCurrencyType(CurrencyType::Crystals)->GetCurrencyAmount(), 0);
    EXPECT_TRUE(manager.HasPlayerSufficientCurrency(CurrencyType::Crystals, 0));
    EXPECT_FALSE(manager.HasPlayerSufficientCurrency(CurrencyType::RankingPoints, 0));
    EXPECT_EQ(manager.GetCurrencyType(CurrencyType::RankingPoints), nullptr);
    manager.AddCurrency(CurrencyType::RankingPoints, 10);
    manager.SpendCurrency(CurrencyType::RankingPoints, 10);

    EXPECT_EQ(manager.GetNextRewardDate(), DateTime() + TimeSpan::FromHours(24));
    EXPECT_TRUE(manager.ShouldBeRewardDoubled("anything"));
    EXPECT_FALSE(manager.HasRewardToCollect());
    EXPECT_TRUE(manager.IsRewardToCollect(""));
}

TEST_F(PlayerManagerTest, RemovingTheProfileStartsAFreshOneOnTheNextAccess) {
    PlayerManager& manager = CreateManager();
    manager.SetLoginDate(DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Utc));
    manager.SetLoginDate(DateTime(2026, 12, 2, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(manager.GetCurrentRewardDay(), 1);
    manager.GetPlayer().Save();
    manager.RemovePlayerData();
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    // The notification switch never loads a profile.
    manager.SwitchNotificationsState(true);
    EXPECT_FALSE(manager.IsNotificationsDisabled());
    EXPECT_EQ(manager.GetCurrentRewardDay(), 0);
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    manager.SwitchNotificationsState(true);
    EXPECT_TRUE(manager.IsNotificationsDisabled());
}

TEST_F(PlayerManagerTest, AnUnreadableSaveIsKeptAsideAndANewProfileStarts) {
    struct Row {
        const char* why;
        std::string stored;
    };
    const std::vector<Row> rows = {
        {"not enciphered", R"({"crystals":{"currencyType":0,"currencyAmount":500}})"},
        {"enciphered, not JSON", *EncryptedPrefs::Encrypt(R"({"crystals":{"currencyType":0,"currencyAm)")},
        {"enciphered, wrong types", *EncryptedPrefs::Encrypt(R"({"loginDaysInRow":"four"})")},
        {"enciphered with another password",
         PrefsCipher("Another#Pass1234", testing::SALT).Encrypt(testing::NEW_PROFILE_TEXT)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
            std::filesystem::remove(entry.path());
        ASSERT_TRUE(engine::platform::Prefs::Default().SetString(SAVE_KEY_STORED, row.stored));

        Log::Capture log;
        PlayerManager& manager = CreateManager();
        const auto copy = DataDir() / "PlayerSave-unreadable-20261223T180000Z.txt";
        EXPECT_EQ(manager.UnreadableSaveCopy(), copy);
        EXPECT_EQ(engine::platform::testing::ReadFile(copy), row.stored);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(copy.string()));
        EXPECT_THAT(errors[0], ::testing::Not(HasSubstr("four")));
        EXPECT_TRUE(manager.GetPlayer().ShouldShowTutorial());
        EXPECT_EQ(manager.GetCurrencyType(CurrencyType::Crystals)->GetCurrencyAmount(), 10);
        DestroyManager(manager);
        EXPECT_EQ(SavedProfile(), NEW_PROFILE_TEXT);
    }
}

// A number no type can hold ("1e999") is refused by the JSON parser with an error of its own kind, not
// as malformed text; it once escaped the profile reader and ended the game at start.
TEST_F(PlayerManagerTest, ASaveWithANumberBeyondAnyTypeIsKeptAsideAndANewProfileStarts) {
    const std::string text = engine::platform::testing::ReadFile(
        std::filesystem::path(EDGEWISE_TEST_DATA_DIR) / "profile" / "data" / "NumberBeyondRange.json");
    const std::string stored = *EncryptedPrefs::Encrypt(text);
    ASSERT_TRUE(engine::platform::Prefs::Default().SetString(SAVE_KEY_STORED, stored));

    Log::Capture log;
    PlayerManager& manager = CreateManager();
    EXPECT_EQ(engine::platform::testing::ReadFile(manager.UnreadableSaveCopy()), stored);
    EXPECT_EQ(manager.GetCurrencyType(CurrencyType::Crystals)->GetCurrencyAmount(), 10);
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::Not(HasSubstr("9e6679")));
    DestroyManager(manager);
    EXPECT_EQ(SavedProfile(), NEW_PROFILE_TEXT);
}

// Without "PlayerSave", a profile another version saved under a name of its own is not lost: it is kept
// aside and reported like an unreadable save, and leaves the store so a second start copies nothing.
// The settings stored in the clear beside it are left alone.
TEST_F(PlayerManagerTest, AProfileUnderAnotherNameIsKeptAsideAndReported) {
    const std::string profile = R"({"crystals":{"currencyType":0,"currencyAmount":777}})";
    auto& prefs = engine::platform::Prefs::Default();
    ASSERT_TRUE(
        prefs.SetString(*EncryptedPrefs::Encrypt("PlayerSave_v2"), *EncryptedPrefs::Encrypt(profile)));
    ASSERT_TRUE(prefs.SetString("Language", "en"));
    const std::string stored = *EncryptedPrefs::GetStoredText("PlayerSave_v2");
    {
        Log::Capture log;
        PlayerManager& manager = CreateManager();
        const auto copy = DataDir() / "PlayerSave-unreadable-20261223T180000Z.txt";
        EXPECT_EQ(manager.UnreadableSaveCopy(), copy);
        EXPECT_EQ(engine::platform::testing::ReadFile(copy), stored);
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("saved under another name, \"PlayerSave_v2\""));
        EXPECT_THAT(errors[0], HasSubstr(copy.string()));
        EXPECT_THAT(errors[0], ::testing::Not(HasSubstr(stored))) << "the enciphered profile is never logged";
        EXPECT_EQ(manager.GetCurrencyType(CurrencyType::Crystals)->GetCurrencyAmount(), 10);
        EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave_v2"));
        EXPECT_EQ(prefs.GetString("Language"), "en");
        DestroyManager(manager);
    }
    Log::Capture log;
    PlayerManager& again = CreateManager();
    EXPECT_TRUE(again.UnreadableSaveCopy().empty());
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

// A profile saved by a newer version, loaded and saved again through the real store: what this version
// does not read is still in the file.
TEST_F(PlayerManagerTest, ANewerVersionsMembersStayInTheSavedFile) {
    const std::string newer =
        R"({"crystals":{"currencyType":0,"currencyAmount":40},"seasonPass":{"tier":3}})";
    ASSERT_TRUE(
        engine::platform::Prefs::Default().SetString(SAVE_KEY_STORED, *EncryptedPrefs::Encrypt(newer)));
    PlayerManager& manager = CreateManager();
    manager.AddCurrency(CurrencyType::Crystals, 2);
    EXPECT_THAT(SavedProfile(), HasSubstr(R"("currencyAmount":42)"));
    EXPECT_THAT(SavedProfile(), HasSubstr(R"(,"seasonPass":{"tier":3}})"));
}

// A long reason (a parser quoting a huge token, a key name of a megabyte) is cut in the log.
TEST_F(PlayerManagerTest, TheReasonInTheLogIsAnExcerpt) {
    const std::string name(1 << 20, 'n');
    ASSERT_TRUE(engine::platform::Prefs::Default().SetString(*EncryptedPrefs::Encrypt(name),
                                                             *EncryptedPrefs::Encrypt("{}")));
    Log::Capture log;
    CreateManager();
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 1000u);
}

TEST_F(PlayerManagerTest, ASecondUnreadableSaveInTheSameSecondGetsAFileOfItsOwn) {
    const auto first = DataDir() / "PlayerSave-unreadable-20261223T180000Z.txt";
    engine::platform::testing::WriteFile(first, "an older copy");
    ASSERT_TRUE(engine::platform::Prefs::Default().SetString(SAVE_KEY_STORED, "garbage"));
    PlayerManager& manager = CreateManager();
    EXPECT_EQ(engine::platform::testing::ReadFile(first), "an older copy");
    EXPECT_EQ(manager.UnreadableSaveCopy().filename(), "PlayerSave-unreadable-20261223T180000.0000000Z.txt");
    EXPECT_EQ(engine::platform::testing::ReadFile(manager.UnreadableSaveCopy()), "garbage");
}

} // namespace
} // namespace game
