#pragma once
// A profile test's surroundings: a temporary user data folder (so the preferences file is fresh), the
// build's password and salt installed as the current settings (where the store takes its key), and the game
// clock stopped at a known moment. Everything is put back at the end.
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/core/Clock.h"
#include "game/core/Config.h"
#include "game/profile/EncryptedPrefs.h"
#include "tests/engine/platform/FileText.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/profile/ProfileTexts.h"

#include <gtest/gtest.h>
#include <string>

namespace game::testing {

inline constexpr const char* PASSWORD = "Edgewise#Pass216";
inline constexpr const char* SALT = "Edgewise$Salt216";
// "PlayerSave" enciphered with PASSWORD and SALT (worked out with another implementation).
inline constexpr const char* SAVE_KEY_STORED = "RWRnZXdpc2UkU2FsdDIxNhWqGAjaEZ3u8pnZ5mj/YBE=";

// The settings of every build as far as the store goes: PASSWORD and SALT.
inline Config StoreKeySettings() {
    Config config;
    config.Set("encrypted_store_password", PASSWORD);
    config.Set("encrypted_store_salt", SALT);
    return config;
}

// StoreKeySettings() as the current settings for the life of the object, the defaults after it.
class StoreKeyInstalled {
public:
    StoreKeyInstalled() { Config::SetCurrent(StoreKeySettings()); }
    ~StoreKeyInstalled() { Config::SetCurrent(Config()); }
    StoreKeyInstalled(const StoreKeyInstalled&) = delete;
    StoreKeyInstalled& operator=(const StoreKeyInstalled&) = delete;
};

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::platform::Paths::SetDataDir(_dir.Path());
        Config::SetCurrent(StoreKeySettings());
        Clock::Set(DateTime(2026, 12, 23, 18, 0, 0, DateTimeKind::Utc));
    }
    void TearDown() override {
        Clock::UseSystemClock();
        Config::SetCurrent(Config());
        engine::platform::Paths::SetDataDir({});
    }

    const std::filesystem::path& DataDir() const { return _dir.Path(); }
    std::string PrefsFileText() const { return engine::platform::testing::ReadFile(_dir / "prefs.json"); }
    // The profile as it is on disk now, deciphered (empty when there is none).
    std::string SavedProfile() const {
        engine::platform::Prefs onDisk(_dir / "prefs.json");
        if (!onDisk.HasKey(SAVE_KEY_STORED))
            return {};
        return EncryptedPrefs::Decrypt(onDisk.GetString(SAVE_KEY_STORED)).value_or("(undecipherable)");
    }

    engine::platform::testing::TempDir _dir;
};

} // namespace game::testing
