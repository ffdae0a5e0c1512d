// The per-build settings: the shipped file lists every setting the game reads, and switches are read
// strictly as true or false.
#include "game/core/Config.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

const std::filesystem::path SETTINGS_FILE =
    std::filesystem::path(EDGEWISE_TEST_DATA_DIR).parent_path() / "config" / "edgewise.json";

TEST(ConfigTest, TheShippedSettingsFileNamesEverySettingAndValidates) {
    std::ifstream in(SETTINGS_FILE);
    ASSERT_TRUE(in) << SETTINGS_FILE;
    const auto file = nlohmann::json::parse(in);
    for (const auto& [key, value] : Config::Defaults())
        EXPECT_TRUE(file.contains(key)) << key << " is missing from " << SETTINGS_FILE;
    Config config;
    config.LoadFile(SETTINGS_FILE.string());
    EXPECT_NO_THROW(config.Validate());
}

TEST(ConfigTest, AnalyticsSwitchesAreTrueOrFalseAndEveryServiceIsOnByDefault) {
    Config config;
    EXPECT_FALSE(config.GetBool("analytics_test_mode"));
    for (const char* key :
         {"analytics_facebook_enabled", "analytics_firebase_enabled", "analytics_gameanalytics_enabled"})
        EXPECT_TRUE(config.GetBool(key)) << key;

    config.Set("encrypted_store_password", "0123456789abcdef");
    config.Set("encrypted_store_salt", "fedcba9876543210");
    for (const char* wrong : {"yes", "1", "True", ""}) {
        config.Set("analytics_firebase_enabled", wrong);
        EXPECT_THROW(config.GetBool("analytics_firebase_enabled"), std::runtime_error) << wrong;
        // A typo in a switch stops the program at start rather than silently sending or not sending.
        EXPECT_THROW(config.Validate(), std::runtime_error) << wrong;
    }
    config.Set("analytics_firebase_enabled", "false");
    EXPECT_FALSE(config.GetBool("analytics_firebase_enabled"));
    EXPECT_NO_THROW(config.Validate());
}

} // namespace
} // namespace game
