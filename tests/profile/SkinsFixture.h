#pragma once
// Surroundings of the skin and crystal tests: a headless harness with a fresh profile in a temporary
// user data folder (the profile fixture's), a silent audio device that records what played, and the
// singletons put back at the end.
#include "engine/platform/AudioDevice.h"
#include "game/profile/PlayerManager.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/support/Harness.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace game::testing {

class SkinsFixture : public ProfileTest, public engine::test::Harness {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::platform::AudioDevice::SetCurrent(_device);
        PlayerManager::Instance();
    }
    void TearDown() override {
        engine::platform::AudioDevice::SetCurrent(nullptr);
        ProfileTest::TearDown();
    }
    engine::World& World() { return GetWorld(); }
    const std::filesystem::path& DataFolder() const { return ProfileTest::DataDir(); }

    // The refusal sound played that many times.
    void ExpectNegativeClickPlayed(int times) {
        const auto& history = _device->History();
        EXPECT_EQ(std::count_if(history.begin(), history.end(),
                                [](const auto& p) { return p.clip == "NegativeClick"; }),
                  times)
            << "negative clicks";
    }
    // The profile on disk, read back.
    nlohmann::json Saved() const {
        const std::string text = SavedProfile();
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    // The profile on disk owns the skin and holds the balance left after paying for it.
    void ExpectSaved(const std::string& tokenID, int crystals) {
        const nlohmann::json saved = Saved();
        ASSERT_TRUE(saved.is_object()) << "nothing saved";
        const auto& tokens = saved["collectedTokens"];
        EXPECT_NE(std::find(tokens.begin(), tokens.end(), tokenID), tokens.end()) << saved.dump();
        EXPECT_EQ(saved["crystals"]["currencyAmount"], crystals) << saved.dump();
    }
    void ExpectSelected(const std::string& tokenID) {
        const nlohmann::json saved = Saved();
        ASSERT_TRUE(saved.is_object()) << "nothing saved";
        EXPECT_EQ(saved["currentTokenID"], tokenID);
    }

    std::shared_ptr<engine::platform::SilentAudioDevice> _device =
        std::make_shared<engine::platform::SilentAudioDevice>();
};

} // namespace game::testing
