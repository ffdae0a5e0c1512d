#include "game/profile/EncryptedPrefs.h"

#include "tests/profile/ProfileFixture.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using engine::Log;
using engine::LogLevel;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PASSWORD;
using testing::SALT;
using testing::SAVE_KEY_STORED;

class EncryptedPrefsTest : public testing::ProfileTest {};

TEST_F(EncryptedPrefsTest, NeitherKeyNorValueCanBeReadInThePreferencesFile) {
    Log::Capture log;
    ASSERT_TRUE(EncryptedPrefs::SetString("PlayerSave", R"({"nickname":"Hidden Dragon"})"));
    const std::string file = PrefsFileText();
    EXPECT_THAT(file, Not(HasSubstr("PlayerSave")));
    EXPECT_THAT(file, Not(HasSubstr("Hidden")));
    EXPECT_THAT(file, HasSubstr(SAVE_KEY_STORED));

    EXPECT_TRUE(EncryptedPrefs::HasKey("PlayerSave"));
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), R"({"nickname":"Hidden Dragon"})");
    EXPECT_EQ(EncryptedPrefs::GetString("Missing"), "");
    EXPECT_FALSE(EncryptedPrefs::HasKey("Missing"));
    EXPECT_TRUE(EncryptedPrefs::DeleteKey("PlayerSave"));
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    EXPECT_THAT(PrefsFileText(), Not(HasSubstr(SAVE_KEY_STORED)));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EncryptedPrefsTest, BeforeInitialisationNothingIsStoredAndEachUseWarns) {
    EncryptedPrefs::Reset();
    Log::Capture log;
    EXPECT_FALSE(EncryptedPrefs::SetString("PlayerSave", "clear text"));
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), "");
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>(3, "Set Your Own Password & Salt!!!"));
    log.Clear();
    EXPECT_FALSE(EncryptedPrefs::DeleteKey("PlayerSave"));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json"));
}

TEST_F(EncryptedPrefsTest, AStoredValueThatCannotBeDecipheredComesBackAsStoredWithAWarning) {
    engine::platform::Prefs::Default().SetString(SAVE_KEY_STORED, "not enciphered at all");
    Log::Capture log;
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), "not enciphered at all");
    ASSERT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_THAT(log.Messages(LogLevel::Warning)[0], ::testing::StartsWith("Decrypt Exception: "));
    EXPECT_EQ(EncryptedPrefs::GetStoredText("PlayerSave"), "not enciphered at all");

    // A text that cannot be enciphered is refused, never stored in the clear.
    log.Clear();
    EXPECT_FALSE(EncryptedPrefs::SetString("PlayerSave", "\xc3"));
    ASSERT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_THAT(log.Messages(LogLevel::Warning)[0], ::testing::StartsWith("Encrypt Exception: "));
    EXPECT_EQ(EncryptedPrefs::GetStoredText("PlayerSave"), "not enciphered at all");
    for (const auto& entry : log.Entries()) {
        EXPECT_THAT(entry.message, Not(HasSubstr(PASSWORD)));
        EXPECT_THAT(entry.message, Not(HasSubstr(SALT)));
    }
}

} // namespace
} // namespace game
