// The token skins as shipped, and what happens to a bad or missing preset file.
#include "game/profile/TokenPresetLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/Constants.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::platform::Resources;
using engine::render::SpriteLibrary;

// Keeps order and duplicates, so comparing the result with a list checks sequence and count at
// once.
std::vector<std::string> Ids(const std::vector<TokenPreset>& presets) {
    std::vector<std::string> ids;
    for (const auto& p : presets)
        ids.push_back(p.id);
    return ids;
}

// The two basic skins carry no reward or premium flag, so they are ruled out by ID; otherwise
// their cost would enter the rising-price check.
bool Sold(const TokenPreset& p) {
    return !p.isDailyRewardToken && !p.isPremiumToken && p.id != Constants::YELLOW_BASIC_TOKEN_ID &&
           p.id != Constants::RED_BASIC_TOKEN_ID;
}

TEST(TokenPresetLoaderTest, TheShippedSkinsLoadWithoutComplaintInTheirOrder) {
    // Must exist before LoadAll runs, or the messages of the load would not be collected.
    engine::Log::Capture log;
    const auto presets = TokenPresetLoader::LoadAll();
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error).front();
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());

    const auto ids = Ids(presets);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), Constants::YELLOW_BASIC_TOKEN_ID) << "the default skin comes first";
    // A count of exactly 1 fails for a missing skin as well as for one listed twice.
    for (std::string_view required :
         {Constants::YELLOW_BASIC_TOKEN_ID, Constants::RED_BASIC_TOKEN_ID, Constants::PREMIUM_TOKEN_ID})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), std::string(required)), 1) << required;

    std::vector<int> prices;
    std::vector<int> rewardDays;
    for (const auto& p : presets) {
        SCOPED_TRACE(p.id);
        // An assertion, since the lines below dereference the skin.
        ASSERT_NE(p.skin, nullptr);
        EXPECT_FALSE(p.skin->IsPlaceholder());
        EXPECT_EQ(p.skin->Name(), p.id) << "the picture is named after the skin";
        EXPECT_EQ(p.skin->Sheet(), "Tokens");
        // Comparing the two booleans checks both directions: the premium ID has the flag, and no
        // other skin does.
        EXPECT_EQ(p.isPremiumToken, p.id == Constants::PREMIUM_TOKEN_ID);
        if (Sold(p))
            prices.push_back(p.cost);
        if (p.isDailyRewardToken)
            rewardDays.push_back(p.rewardDay);
    }
    ASSERT_GE(prices.size(), 5u);
    // is_sorted lets equal neighbours pass and adjacent_find catches them, so prices must rise
    // strictly: 100, 100, 250 passes the first and fails the second.
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()) &&
                std::adjacent_find(prices.begin(), prices.end()) == prices.end())
        << "sold skins are offered at rising prices";
    // Follows load order, so the day 7 skin has to come before the day 14 one, with no third.
    EXPECT_EQ(rewardDays, (std::vector<int>{7, 14}));

    const auto offered = Ids(TokenPresetLoader::GetTokensForPlayer(presets));
    // The red skin occurs once in the full list, so one entry fewer and no red among them means
    // that it alone was dropped.
    EXPECT_EQ(offered.size(), ids.size() - 1);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(Constants::RED_BASIC_TOKEN_ID)), 0)
        << "the opponent's skin is never offered";
}

TEST(TokenPresetLoaderTest, ABadPresetIsRefusedWithItsFault) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each fault is a fragment looked for in the exception's text. Keep the rest of a preset valid
    // when adding a case, or another check may answer first. Day 15 is refused, while the shipped
    // day 14 loads.
    const std::vector<Case> cases = {
        {R"({"cost": 5})", "\"id\""},
        {R"({"id": "../Sprites/Lock", "cost": 5})", "\"id\""},
        {R"({"id": "MintToken"})", "\"cost\" above 0"},
        {R"({"id": "MintToken", "cost": -4})", "negative"},
        {R"({"id": "MintToken", "cost": "a lot"})", "wrong type"},
        {R"({"id": "MintToken", "cost": 5, "tokenColor": "green"})", "tokenColor"},
        {R"({"id": "MintToken", "isPremiumToken": true})", "premium"},
        {R"({"id": "PremiumToken", "cost": 0})", "premium"},
        {R"({"id": "FlameToken", "isDailyRewardToken": true})", "rewardDay"},
        {R"({"id": "FlameToken", "isDailyRewardToken": true, "rewardDay": 15})", "rewardDay"},
        {R"({"id": "MintToken", "cost": 5, "rewardDay": 3})", "rewardDay"},
        {R"({"id": "NoSuchToken", "cost": 5})", "picture"},
        {R"([1, 2])", "object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // Reaching the next line means the preset was accepted. Only invalid_argument is
            // caught, so a JSON library exception for the cost "a lot" would escape and fail the
            // test; the loader has to turn it into this type.
            TokenPresetLoader::FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    // Eight hex digits read as red, green, blue, alpha: E0 gives green 224 / 255, about 0.88, and
    // 80 gives alpha 128 / 255, about 0.5.
    const auto good = TokenPresetLoader::FromJson(
        nlohmann::json::parse(R"({"id": "MintToken", "cost": 100, "tokenColor": "#4FE0A680"})"));
    EXPECT_EQ(good.cost, 100);
    EXPECT_FALSE(good.isDailyRewardToken);
    EXPECT_FLOAT_EQ(good.tokenColor.g, 0xE0 / 255.0f);
    EXPECT_FLOAT_EQ(good.tokenColor.a, 0x80 / 255.0f);
}

// An assets folder of its own: the real skin pictures and presets written by the test.
class PresetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time out of each other's folder.
        _root = fs::temp_directory_path() / ("edgewise-presets-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        // Also creates the root itself, which the copy below needs as an existing parent.
        fs::create_directories(_root / "TokensPresets");
        fs::copy(fs::path(EDGEWISE_ASSETS_DIR) / "Tokens", _root / "Tokens");
        Resources::SetRoot(_root);
        // Cleared after the root changes, so that pictures loaded from an earlier root are not
        // reused.
        SpriteLibrary::Clear();
    }
    void TearDown() override {
        Resources::SetRoot({});
        SpriteLibrary::Clear();
        fs::remove_all(_root);
    }
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(_root / "TokensPresets" / file) << text;
    }
    fs::path _root;
};

TEST_F(PresetFolderTest, BadAndMissingPresetFilesAreNamedAndSkippedTheOthersLoad) {
    // The number prefixes match the order expected below, and 03 has to claim OceanToken before 04
    // repeats it.
    Write("01-YellowToken.json", R"({"id": "YellowToken", "tokenColor": "#FFC83A"})");
    Write("02-MintToken.json", R"({"id": "MintToken", "cost": 100)"); // cut short
    Write("03-OceanToken.json", R"({"id": "OceanToken", "cost": 250})");
    Write("04-Copy.json", R"({"id": "OceanToken", "cost": 300})");
    Write("05-GrapeToken.json", R"({"id": "GrapeToken"})"); // sold without a price
    Write("06-RedToken.json", R"({"id": "RedToken"})");
    // No premium preset at all.
    engine::Log::Capture log;
    const auto presets = TokenPresetLoader::LoadAll();
    EXPECT_EQ(Ids(presets), (std::vector<std::string>{"YellowToken", "OceanToken", "RedToken"}));
    const auto errors = log.Messages(LogLevel::Error);
    // Three bad files (02, 04, 05) and the absent premium skin make four. Yellow and red have no
    // cost either, yet add no error.
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "02-MintToken.json"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error,
                                     "TokensPresets/04-Copy.json: the skin ID \"OceanToken\" is taken"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "05-GrapeToken.json"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "no token preset with ID \"PremiumToken\""));
}

TEST_F(PresetFolderTest, NoPresetFolderGivesNoSkinsAndErrorsButNoThrow) {
    fs::remove_all(_root / "TokensPresets");
    engine::Log::Capture log;
    // Declared outside the macro so that the result can still be checked after it.
    std::vector<TokenPreset> presets;
    EXPECT_NO_THROW(presets = TokenPresetLoader::LoadAll());
    EXPECT_TRUE(presets.empty());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "no token preset with ID \"YellowToken\""));
}

} // namespace
} // namespace game
