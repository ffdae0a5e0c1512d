/*
 * Stores strings through EncryptedPrefs and looks at the result from both sides: what its own
 * calls give back, and what the raw preferences file, the plain Prefs beneath it and the log show.
 * The key comes from the password and salt in the current Config, so tests change keys by calling
 * Config::SetCurrent between uses. Where a test counts log entries, it opens or clears a capture
 * just before the calls that may write them.
 */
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

// The tests depend on the base fixture for a usable password and salt in the current settings: the
// first one stores a value without configuring anything.
class EncryptedPrefsTest : public testing::ProfileTest {};

TEST_F(EncryptedPrefsTest, NeitherKeyNorValueCanBeReadInThePreferencesFile) {
    Log::Capture log;
    ASSERT_TRUE(EncryptedPrefs::SetString("PlayerSave", R"({"nickname":"Hidden Dragon"})"));
    const std::string file = PrefsFileText();
    EXPECT_THAT(file, Not(HasSubstr("PlayerSave")));
    EXPECT_THAT(file, Not(HasSubstr("Hidden")));
    // The stored name is a fixed text for this password and salt, so names must encipher the same
    // way every time. If they did not, a later lookup could not find the entry.
    EXPECT_THAT(file, HasSubstr(SAVE_KEY_STORED));

    EXPECT_TRUE(EncryptedPrefs::HasKey("PlayerSave"));
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), R"({"nickname":"Hidden Dragon"})");
    // A missing key reads as an empty text and logs nothing, so HasKey is what tells it from a
    // stored empty value.
    EXPECT_EQ(EncryptedPrefs::GetString("Missing"), "");
    EXPECT_FALSE(EncryptedPrefs::HasKey("Missing"));
    EXPECT_TRUE(EncryptedPrefs::DeleteKey("PlayerSave"));
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    EXPECT_THAT(PrefsFileText(), Not(HasSubstr(SAVE_KEY_STORED)));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EncryptedPrefsTest, WithoutAPasswordAndSaltNothingIsStoredAndEachUseWarns) {
    // An empty Config has neither a password nor a salt.
    Config::SetCurrent(Config());
    Log::Capture log;
    EXPECT_FALSE(EncryptedPrefs::SetString("PlayerSave", "clear text"));
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), "");
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    // Three warnings for three calls: the store, the read and the key test each give one.
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>(3, "Set Your Own Password & Salt!!!"));
    log.Clear();
    // Deleting without a key fails too, but silently, which is why the log is cleared first.
    EXPECT_FALSE(EncryptedPrefs::DeleteKey("PlayerSave"));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json"));
}

// The store's key is the pair the settings name at the moment of use: another pair is another key,
// and the first pair finds its entries again.
TEST_F(EncryptedPrefsTest, TheKeyIsThePairOfTheCurrentSettingsAtEachUse) {
    ASSERT_TRUE(EncryptedPrefs::SetString("PlayerSave", "first"));
    Log::Capture log;
    Config other;
    other.Set("encrypted_store_password", "Another#Pass2160");
    other.Set("encrypted_store_salt", SALT);
    Config::SetCurrent(other);
    // The salt is the same and only the password differs. That is enough, because the entry's name
    // is enciphered as well and the new key looks for another name.
    EXPECT_FALSE(EncryptedPrefs::HasKey("PlayerSave"));
    ASSERT_TRUE(EncryptedPrefs::SetString("PlayerSave", "second"));
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), "second");
    // Both entries are in the file by now, but only the one written under the current pair is
    // listed.
    EXPECT_EQ(EncryptedPrefs::OtherKeys("Anything"), std::vector<std::string>{"PlayerSave"});

    Config shipped;
    shipped.Set("encrypted_store_password", PASSWORD);
    shipped.Set("encrypted_store_salt", SALT);
    Config::SetCurrent(shipped);
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), "first");
    // The name passed in is left out of the list, and the second pair's entry does not show under
    // this key, so nothing remains.
    EXPECT_EQ(EncryptedPrefs::OtherKeys("PlayerSave"), std::vector<std::string>{});
    EXPECT_THAT(PrefsFileText(), HasSubstr(SAVE_KEY_STORED));
    EXPECT_TRUE(log.Entries().empty());
}

// The check the profile makes when it is created: why the settings give no key, said once.
TEST_F(EncryptedPrefsTest, TheKeyCheckSaysWhyTheSettingsGiveNoKey) {
    struct Case {
        std::string password, salt;
        bool usable;
        LogLevel level;
        std::string message;
    };
    // A missing password or salt is a warning, while a salt that is present but cannot be used is
    // an error with its own message.
    const std::vector<Case> cases = {
        {PASSWORD, SALT, true, LogLevel::Info, ""},
        {"", SALT, false, LogLevel::Warning, "Set Your Own Password & Salt!!!"},
        {PASSWORD, "", false, LogLevel::Warning, "Set Your Own Password & Salt!!!"},
        {PASSWORD, "Salt#7", false, LogLevel::Error, "EncryptedPrefs: cannot use the configured salt: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password + " / " + c.salt);
        Config config;
        config.Set("encrypted_store_password", c.password);
        config.Set("encrypted_store_salt", c.salt);
        Config::SetCurrent(config);
        Log::Capture log;
        EXPECT_EQ(EncryptedPrefs::CheckKey(), c.usable);
        EXPECT_EQ(EncryptedPrefs::HasUsableKey(), c.usable);
        if (c.usable) {
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        // Both calls above ran, yet there is one entry: CheckKey reports the reason and
        // HasUsableKey only answers.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, c.level);
        EXPECT_THAT(log.Entries()[0].message, ::testing::StartsWith(c.message));
        EXPECT_THAT(log.Entries()[0].message, Not(HasSubstr(PASSWORD)));
        // Every use after it warns, and stores nothing.
        log.Clear();
        EXPECT_FALSE(EncryptedPrefs::SetString("PlayerSave", "clear text"));
        // The general warning appears here even for the unusable salt, whose specific error came
        // from CheckKey alone.
        EXPECT_EQ(log.Messages(LogLevel::Warning),
                  std::vector<std::string>{"Set Your Own Password & Salt!!!"});
    }
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json"));
}

TEST_F(EncryptedPrefsTest, AStoredValueThatCannotBeDecipheredComesBackAsStoredWithAWarning) {
    // Written through the plain store under the enciphered name, so EncryptedPrefs finds the entry
    // but cannot decipher its value.
    engine::platform::Prefs::Default().SetString(SAVE_KEY_STORED, "not enciphered at all");
    Log::Capture log;
    EXPECT_EQ(EncryptedPrefs::GetString("PlayerSave"), "not enciphered at all");
    ASSERT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_THAT(log.Messages(LogLevel::Warning)[0], ::testing::StartsWith("Decrypt Exception: "));
    EXPECT_EQ(EncryptedPrefs::GetStoredText("PlayerSave"), "not enciphered at all");

    // A text that cannot be enciphered is refused, never stored in the clear.
    log.Clear();
    // The byte C3 opens a two-byte UTF-8 sequence and nothing follows it, so this is not valid
    // text.
    EXPECT_FALSE(EncryptedPrefs::SetString("PlayerSave", "\xc3"));
    ASSERT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_THAT(log.Messages(LogLevel::Warning)[0], ::testing::StartsWith("Encrypt Exception: "));
    // The refused write leaves the earlier value in place. GetStoredText returns it as it lies in
    // the store, without deciphering.
    EXPECT_EQ(EncryptedPrefs::GetStoredText("PlayerSave"), "not enciphered at all");
    for (const auto& entry : log.Entries()) {
        EXPECT_THAT(entry.message, Not(HasSubstr(PASSWORD)));
        EXPECT_THAT(entry.message, Not(HasSubstr(SALT)));
    }
}

} // namespace
} // namespace game
