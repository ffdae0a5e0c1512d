// Finding pictures by naming convention: the key rule, a whole sheet cached on its first request, the
// yellow fallback for skins and the error for icons and loose sprites.
#include "game/profile/SpritesLoaderManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

// Holds its own strings because the loader callback receives views, which need not outlive the
// call. The defaulted comparison lets a test check a whole list of requests at once.
struct Request {
    std::string path, sheet, name;
    bool operator==(const Request&) const = default;
};

// Wraps the real asset loading in a callback that notes each request first. The sprites are
// therefore genuine, and the length of the list tells a trip to the resources from an answer out
// of the cache.
class SpritesLoaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader = &world.CreateObject("Loader").AddComponent<SpritesLoaderManager>();
        loader->SetResourceLoader(
            [this](std::string_view path, std::string_view sheet, std::string_view name) {
                requests.push_back({std::string(path), std::string(sheet), std::string(name)});
                return SpritesLoaderManager::LoadFromAssets(path, sheet, name);
            });
    }

    engine::World world;
    // Points at a component that belongs to the world above, so it is valid only as long as that
    // world is.
    SpritesLoaderManager* loader = nullptr;
    std::vector<Request> requests;
};

TEST_F(SpritesLoaderManagerTest, KeysAreThePathASlashThenSheetAndNameTogether) {
    // Key() takes the name before the sheet, while the loader callback takes the sheet before the
    // name. Sheet and name are joined without a separator: "Tokens" + "/" + "Tokens" +
    // "YellowToken". With no sheet, only path and name remain.
    EXPECT_EQ(SpritesLoaderManager::Key("Tokens", "YellowToken", "Tokens"), "Tokens/TokensYellowToken");
    EXPECT_EQ(SpritesLoaderManager::Key("Icons", "Crystals", "CurrencyAtlas"), "Icons/CurrencyAtlasCrystals");
    EXPECT_EQ(SpritesLoaderManager::Key("Sprites", "Lock", ""), "Sprites/Lock");
}

TEST_F(SpritesLoaderManagerTest, TheFirstSkinRequestCachesTheWholeSheetLaterOnesAreLookUps) {
    auto mint = loader->LoadTokenSkin("MintToken");
    ASSERT_NE(mint, nullptr);
    EXPECT_EQ(mint->Name(), "MintToken");
    EXPECT_EQ(mint->Sheet(), "Tokens");
    ASSERT_EQ(requests, (std::vector<Request>{{"Tokens", "Tokens", "MintToken"}}));
    EXPECT_TRUE(loader->IsCached("Tokens/TokensYellowToken"))
        << "the whole sheet came with the first request";
    EXPECT_TRUE(loader->IsCached("Tokens/TokensRedToken"));

    // Compares pointers, so an equal but freshly loaded sprite would fail.
    EXPECT_EQ(loader->LoadTokenSkin("MintToken"), mint) << "the same sprite, from the cache";
    EXPECT_EQ(loader->LoadTokenSkin("OceanToken")->Name(), "OceanToken");
    EXPECT_EQ(requests.size(), 1u) << "no further trips to the resources";
}

TEST_F(SpritesLoaderManagerTest, AMissingSkinFallsBackToYellowEvenAfterTheSheetWasCached) {
    engine::Log::Capture log;
    // Before the sheet is cached, and after it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The first round's request finds no such skin but still brings in the sheet, so the
        // yellow one needs no request of its own. The second round asks again for the missing name
        // and takes yellow from the cache, which makes two requests in all.
        auto skin = loader->LoadTokenSkin("NoSuchToken");
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->Name(), "YellowToken");
        EXPECT_FALSE(skin->IsPlaceholder());
    }
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Warning,
                                     "There is no sprite with ID Tokens/TokensNoSuchToken"));
    // A name the sheet lacks goes to the resources again, once per request.
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(SpritesLoaderManagerTest, WithoutEvenTheYellowPictureASkinIsAPlaceholderNotACrash) {
    loader->SetResourceLoader([](std::string_view, std::string_view, std::string_view) {
        return std::vector<SpritesLoaderManager::Sprite>{};
    });
    engine::Log::Capture log;
    auto skin = loader->LoadTokenSkin("MintToken");
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->IsPlaceholder());
    // The error names the yellow fallback's key, not the MintToken that was asked for, since the
    // fallback is the last picture tried.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[SpritesLoaderManager] There is no sprite with ID Tokens/TokensYellowToken"));
}

TEST_F(SpritesLoaderManagerTest, IconsComeFromTheCurrencyAtlasAndAMissingOneFailsWithItsKey) {
    auto crystals = loader->LoadIcon("Crystals");
    EXPECT_EQ(crystals->Name(), "Crystals");
    EXPECT_EQ(crystals->Sheet(), "CurrencyAtlas");
    EXPECT_EQ(loader->LoadIcon("RankingPoints")->Name(), "RankingPoints");
    EXPECT_EQ(requests.size(), 1u);
    // The second round shows that a miss leaves nothing behind in the cache that would pass for an
    // icon: the same error comes again.
    for (int round = 0; round < 2; ++round) {
        try {
            loader->LoadIcon("Gold");
            ADD_FAILURE() << "a missing icon was found";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "There is no sprite with ID Icons/CurrencyAtlasGold");
        }
    }
}

TEST_F(SpritesLoaderManagerTest, LooseSpritesAreLoadedOneByOne) {
    EXPECT_EQ(loader->LoadSprite("Lock")->Name(), "Lock");
    EXPECT_EQ(loader->LoadSprite("Lock")->Name(), "Lock");
    // The sheet is empty for a loose sprite, and the second request for Lock was answered from the
    // cache.
    EXPECT_EQ(requests, (std::vector<Request>{{"Sprites", "", "Lock"}}));
    // A name that leads to another folder throws just like an unknown one, although the Tokens
    // sheet does have a RedToken.
    EXPECT_THROW(loader->LoadSprite("../Tokens/RedToken"), std::runtime_error);
    EXPECT_THROW(loader->LoadSprite("Nothing"), std::runtime_error);
}

} // namespace
} // namespace game
