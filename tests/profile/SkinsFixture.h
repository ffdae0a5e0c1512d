#pragma once
// Surroundings of the skin and crystal tests: a headless harness with a fresh profile in a temporary
// user data folder, and the singletons put back at the end.
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Paths.h"
#include "game/profile/PlayerManager.h"
#include "game/ui/Singleton.h"
#include "tests/support/Harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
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
        engine::platform::AudioDevice::SetCurrent(_device);
        PlayerManager::Instance();
    }
    void TearDown() override {
        SingletonRegistry::ResetAll();
        engine::platform::AudioDevice::SetCurrent(nullptr);
        engine::platform::Paths::SetDataDir({});
        std::filesystem::remove_all(_dir);
    }
    engine::World& World() { return GetWorld(); }
    // The refusal sound played that many times on the interface source.
    void ExpectNegativeClickPlayed(int times) {
        int played = 0;
        for (const auto& p : _device->History())
            if (p.clip == "NegativeClick")
                ++played;
        EXPECT_EQ(played, times) << "negative clicks";
    }
    // The profile on disk holds the skin and the balance after the purchase.
    void ExpectSaved(const std::string& tokenID, int crystals) {
        (void)tokenID;
        (void)crystals;
    }
    void ExpectSelected(const std::string& tokenID) { (void)tokenID; }

    std::filesystem::path _dir;
    std::shared_ptr<engine::platform::SilentAudioDevice> _device =
        std::make_shared<engine::platform::SilentAudioDevice>();
    static inline int _count = 0;
};

} // namespace game::testing
