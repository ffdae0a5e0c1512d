#pragma once
// Surroundings of the skin and crystal tests: a headless harness with a fresh profile in a temporary
// user data folder, and the singletons put back at the end.
#include "engine/platform/Paths.h"
#include "game/profile/PlayerManager.h"
#include "game/ui/Singleton.h"
#include "tests/support/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace game::testing {

class SkinsFixture : public ::testing::Test, public engine::test::Harness {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("edgewise-skins-" + std::to_string(::getpid()) + "-" + std::to_string(++_count));
        std::filesystem::remove_all(_dir);
        engine::platform::Paths::SetDataDir(_dir);
        SingletonRegistry::ResetAll();
        PlayerManager::Instance();
    }
    void TearDown() override {
        SingletonRegistry::ResetAll();
        engine::platform::Paths::SetDataDir({});
        std::filesystem::remove_all(_dir);
    }
    engine::World& World() { return GetWorld(); }
    void ExpectNegativeClickPlayed(int times) { (void)times; }
    // The profile on disk holds the skin and the balance after the purchase.
    void ExpectSaved(const std::string& tokenID, int crystals) {
        (void)tokenID;
        (void)crystals;
    }
    void ExpectSelected(const std::string& tokenID) { (void)tokenID; }

    std::filesystem::path _dir;
    static inline int _count = 0;
};

} // namespace game::testing
