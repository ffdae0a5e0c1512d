// The skins screen as the player uses it, through the harness: what each tile shows, buying with enough
// and with too few crystals, selecting, the daily-reward skins and the way back.
#include "app/scenes/Scenes.h"
#include "app/scenes/TokensSelectionScreenBuilder.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TokenPresetLoader.h"
#include "game/shell/WidgetBuilders.h"
#include "tests/profile/SkinsFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

using Enums::CurrencyType;
using Enums::TokenState;

const std::string SCREEN = "Canvas/TokensSelectionScreen";
std::string Tile(const std::string& id) {
    return SCREEN + "/Grid/" + id;
}

// Builds the screen alone on a bare canvas instead of loading the gallery scene. The manager and
// screen pointers are looked up after the scene is loaded, and the back action only counts its
// calls, so a test can check that the button fired without another screen to return to.
class TokensSelectionScreenTest : public testing::SkinsFixture {
protected:
    void SetUp() override {
        testing::SkinsFixture::SetUp();
        RegisterScene(0, "Skins", [](engine::World& world) {
            engine::World::CreationBatch batch(world);
            auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
            TokensSelectionScreenBuilder::Build(
                canvas.GetGameObject(), TokenPresetLoader::GetTokensForPlayer(TokenPresetLoader::LoadAll()));
        });
        LoadScene(0);
        manager = PlayerManager::Instance();
        // 600 lies between the prices 500 and 1 000, so the tiles include both affordable and
        // unaffordable skins. It is set before the screen is shown, so the first display already
        // has it.
        SetBalance(600);
        screen = &Get<TokensSelectionScreen>(SCREEN);
        screen->SetBackAction([this] { ++backs; });
        screen->ShowTokenSelectionScreen();
        StepFrames(2);
    }
    void SetBalance(int amount) {
        // AddCurrency takes a change, not a total, so the difference is added: going from 600 to
        // 1000 adds 400, and a lower target adds a negative amount.
        Currency& c = *manager->GetCurrencyType(CurrencyType::Crystals);
        c.AddCurrency(amount - c.GetCurrencyAmount());
    }
    int Balance() { return manager->GetCurrencyType(CurrencyType::Crystals)->GetCurrencyAmount(); }
    engine::Color IconColor(const std::string& id) {
        return Get<engine::ui::Image>(Tile(id) + "/Icon").GetColor();
    }

    PlayerManager* manager = nullptr;
    TokensSelectionScreen* screen = nullptr;
    int backs = 0;
};

TEST_F(TokensSelectionScreenTest, EveryOfferedSkinShowsItsStateItsPriceOrHowItIsWon) {
    EXPECT_TRUE(Visible(SCREEN + "/Title"));
    EXPECT_TRUE(HasText(SCREEN + "/CurrencyPanel/Value", "600"));
    // Find throws when no object has the path, so this proves that the tile was never made, which
    // is stronger than finding it hidden.
    EXPECT_THROW(Find(Tile("RedToken")), engine::AutomationError) << "the opponent's skin is not offered";

    struct Expected {
        const char* id;
        const char* selectText; // nullptr: no select button
        const char* price;      // nullptr: no buy button
        bool checkmark;
        bool buyEnabled;
    };
    // With a balance of 600, the buy buttons up to 500 are enabled and those from 1 000 are not.
    // The streak skins have no price; their select button carries the condition for winning them.
    // In rows without a price, buyEnabled is not looked at.
    const std::vector<Expected> table = {
        {"YellowToken", "Active", nullptr, true, false},
        {"PremiumToken", "Select", nullptr, false, false},
        {"MintToken", nullptr, "100 [Crystals]", false, true},
        {"OceanToken", nullptr, "250 [Crystals]", false, true},
        {"GrapeToken", nullptr, "500 [Crystals]", false, true},
        {"CandyToken", nullptr, "1 000 [Crystals]", false, false},
        {"StormToken", nullptr, "2 500 [Crystals]", false, false},
        {"FlameToken", "7 days streak", nullptr, false, false},
        {"MoonToken", "14 days streak", nullptr, false, false},
    };
    for (const auto& e : table) {
        // Adds the skin's ID to any failure message inside the loop, since the checks themselves
        // are the same for each row.
        SCOPED_TRACE(e.id);
        const std::string tile = Tile(e.id);
        EXPECT_TRUE(Visible(tile + "/Icon"));
        if (e.selectText)
            EXPECT_TRUE(HasText(tile + "/SelectButton", e.selectText));
        else
            EXPECT_TRUE(Hidden(tile + "/SelectButton"));
        if (e.price) {
            EXPECT_TRUE(HasText(tile + "/BuyButton", e.price));
            EXPECT_EQ(Get<ButtonWithCurrencyCost>(tile + "/BuyButton").IsInteractable(), e.buyEnabled);
        } else {
            EXPECT_TRUE(Hidden(tile + "/BuyButton"));
        }
        // IsVisible gives a plain bool to compare with the table, so one line covers both the
        // marked tile and the unmarked ones.
        EXPECT_EQ(IsVisible(tile + "/Checkmark"), e.checkmark);
        // Owned skins in full colour, the others a dark silhouette.
        const bool owned = manager->DoesPlayerHaveToken(e.id);
        EXPECT_EQ(IconColor(e.id), owned ? Constants::WHITE : Constants::BLACK);
    }
    // The active skin cannot be selected again.
    EXPECT_FALSE(Get<ButtonWithText>(Tile("YellowToken") + "/SelectButton").IsInteractable());
}

TEST_F(TokensSelectionScreenTest, BuyingWithEnoughCrystalsGrantsTheSkinSpendsThePriceAndShowsSelect) {
    Tap(Tile("OceanToken") + "/BuyButton");
    // The price of 250 is taken from 600, which leaves 350.
    EXPECT_EQ(Balance(), 350);
    EXPECT_TRUE(manager->DoesPlayerHaveToken("OceanToken"));
    EXPECT_EQ(manager->GetTokenState("OceanToken"), TokenState::Purchased);
    EXPECT_TRUE(Hidden(Tile("OceanToken") + "/BuyButton"));
    EXPECT_TRUE(HasText(Tile("OceanToken") + "/SelectButton", "Select"));
    EXPECT_TRUE(HasText(SCREEN + "/CurrencyPanel/Value", "350")) << "the balance on screen follows";
    // Grape (500) is now out of reach; Mint (100) still affordable.
    EXPECT_FALSE(Get<ButtonWithCurrencyCost>(Tile("GrapeToken") + "/BuyButton").IsInteractable());
    // The other tiles have to be re-evaluated by the purchase itself, as the test never asks the
    // screen to refresh: at 350, the skin for 500 switches to disabled and the one for 100 stays
    // enabled.
    EXPECT_TRUE(Get<ButtonWithCurrencyCost>(Tile("MintToken") + "/BuyButton").IsInteractable());

    // The silhouette turns to full colour over a second.
    StepSeconds(0.5f);
    // The bounds are wide on purpose: they only show that the red channel has left black (0) and
    // has not yet reached white (1), without fixing the exact shade at this frame.
    const engine::Color half = IconColor("OceanToken");
    EXPECT_GT(half.r, 0.2f);
    EXPECT_LT(half.r, 1.0f);
    // Together with the first step this makes 1.1 seconds, just past the one-second fade, so the
    // final colour can be compared exactly.
    StepSeconds(0.6f);
    EXPECT_EQ(IconColor("OceanToken"), Constants::WHITE);
    ExpectSaved("OceanToken", 350);
}

TEST_F(TokensSelectionScreenTest, BuyingWithTooFewCrystalsIsRefusedWithTheNegativeSoundAndChangesNothing) {
    // At 600 this button reports that it is not interactable, yet the tap must still reach the
    // screen, because the refusal is answered with a sound. A button that swallowed the tap would
    // fail the sound check below.
    Tap(Tile("CandyToken") + "/BuyButton");
    EXPECT_EQ(Balance(), 600);
    EXPECT_FALSE(manager->DoesPlayerHaveToken("CandyToken"));
    EXPECT_TRUE(Visible(Tile("CandyToken") + "/BuyButton"));
    EXPECT_TRUE(Hidden(Tile("CandyToken") + "/SelectButton"));
    ExpectNegativeClickPlayed(1);

    // Once the balance covers it, the same button buys.
    SetBalance(1000);
    // The balance equals the price exactly, so this also covers the boundary: 1 000 is enough for
    // 1 000 and leaves 0.
    Tap(Tile("CandyToken") + "/BuyButton");
    EXPECT_EQ(Balance(), 0);
    EXPECT_TRUE(manager->DoesPlayerHaveToken("CandyToken"));
}

TEST_F(TokensSelectionScreenTest, SelectingMarksTheSkinActiveAndThePreviousOneSelectWithoutARefresh) {
    Tap(Tile("PremiumToken") + "/SelectButton");
    EXPECT_EQ(manager->GetTokenState("PremiumToken"), TokenState::Active);
    EXPECT_TRUE(HasText(Tile("PremiumToken") + "/SelectButton", "Active"));
    EXPECT_TRUE(Visible(Tile("PremiumToken") + "/Checkmark"));
    // The tile that was active before has to change along with the tapped one, though nothing here
    // calls RefreshViews.
    EXPECT_TRUE(HasText(Tile("YellowToken") + "/SelectButton", "Select"));
    EXPECT_TRUE(Hidden(Tile("YellowToken") + "/Checkmark"));
    EXPECT_TRUE(Get<ButtonWithText>(Tile("YellowToken") + "/SelectButton").IsInteractable());

    // A bought skin can be selected at once; selecting costs nothing.
    Tap(Tile("MintToken") + "/BuyButton");
    Tap(Tile("MintToken") + "/SelectButton");
    // Only the purchase is charged: 600 minus 100 is 500, and the selection after it takes
    // nothing.
    EXPECT_EQ(Balance(), 500);
    EXPECT_EQ(manager->GetTokenState("MintToken"), TokenState::Active);
    // Selecting a skin moves the previously active one back to Purchased, so it stays owned and
    // can be selected again.
    EXPECT_EQ(manager->GetTokenState("PremiumToken"), TokenState::Purchased);
    EXPECT_TRUE(HasText(Tile("PremiumToken") + "/SelectButton", "Select"));
    ExpectSelected("MintToken");
}

TEST_F(TokensSelectionScreenTest, ADailyRewardSkinNotOwnedAsksForTheDailyWindowInsteadOfSelecting) {
    // The list is declared before the subscription handle, so it is destroyed after it and the
    // callback's reference stays valid for the handle's whole life.
    std::vector<std::string> chosen;
    auto s =
        screen->OnDailyRewardTokenChosen.Subscribe([&](const TokenPreset& p) { chosen.push_back(p.id); });
    Tap(Tile("FlameToken") + "/SelectButton");
    EXPECT_EQ(chosen, (std::vector<std::string>{"FlameToken"}));
    // The tap only raises the event with the skin's ID; neither this skin's state nor the active
    // skin changes.
    EXPECT_EQ(manager->GetTokenState("FlameToken"), TokenState::NotPurchased);
    EXPECT_EQ(manager->GetTokenState("YellowToken"), TokenState::Active);

    // Won as a daily reward, it is selected like any owned skin.
    manager->SaveToken("FlameToken");
    // The skin was granted through the manager and not by a tap on this screen, so the test asks
    // for the refresh itself.
    screen->RefreshViews();
    EXPECT_TRUE(HasText(Tile("FlameToken") + "/SelectButton", "Select"));
    Tap(Tile("FlameToken") + "/SelectButton");
    EXPECT_EQ(manager->GetTokenState("FlameToken"), TokenState::Active);
    // Still one entry: once the skin is owned, the same button takes the selecting path and no
    // longer raises the event.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(TokensSelectionScreenTest, TheBackButtonLeavesTheScreen) {
    // Runs the purchase and the way back as harness script commands, which name full paths. The
    // balance expected after buying for 100 is 500.
    EXPECT_TRUE(
        ScriptPasses("expect-text Canvas/TokensSelectionScreen/Grid/MintToken/BuyButton \"100 [Crystals]\"\n"
                     "tap Canvas/TokensSelectionScreen/Grid/MintToken/BuyButton\n"
                     "expect-text Canvas/TokensSelectionScreen/Grid/MintToken/SelectButton \"Select\"\n"
                     "expect-text Canvas/TokensSelectionScreen/CurrencyPanel/Value \"500\"\n"
                     "tap Canvas/TokensSelectionScreen/BackButton\n"
                     "expect-hidden Canvas/TokensSelectionScreen\n"));
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(screen->IsScreenActive());
}

// The game's own content with one preset file broken and one missing: the scene still builds and the
// screen offers every skin it could read.
class BrokenPresetsTest : public testing::SkinsFixture {
protected:
    void SetUp() override {
        testing::SkinsFixture::SetUp();
        namespace fs = std::filesystem;
        // The presets are damaged in a copy inside the test's data folder, so the shipped assets
        // stay whole for other tests.
        _assets = DataFolder() / "assets";
        fs::create_directories(DataFolder());
        fs::copy(EDGEWISE_ASSETS_DIR, _assets, fs::copy_options::recursive);
        // The text stops where the cost value should be, so the file cannot be parsed. The other
        // preset is deleted below, which covers a missing file as a separate case.
        std::ofstream(_assets / "TokensPresets" / "04-OceanToken.json") << R"({"id": "OceanToken", "cost": )";
        fs::remove(_assets / "TokensPresets" / "02-PremiumToken.json");
        // The root must point to the damaged copy before a scene is loaded, because the presets
        // are read from there. The sprite library is cleared with each change of root, so nothing
        // resolved under one root is used under the other.
        engine::platform::Resources::SetRoot(_assets);
        engine::render::SpriteLibrary::Clear();
    }
    void TearDown() override {
        // The resource root and the sprite library are static and outlive the fixture, so they are
        // reset here to keep the damaged copy from reaching later tests.
        engine::platform::Resources::SetRoot({});
        engine::render::SpriteLibrary::Clear();
        testing::SkinsFixture::TearDown();
    }
    std::filesystem::path _assets;
};

TEST_F(BrokenPresetsTest, TheGalleryStillStartsAndItsSkinsScreenOffersTheSkinsThatCouldBeRead) {
    // The capture has to exist before the scene is loaded, since the errors about the presets are
    // logged during the load.
    engine::Log::Capture log;
    RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    LoadScene(Scenes::GALLERY);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "04-OceanToken.json"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "no token preset with ID \"PremiumToken\""));

    Tap("Gallery/SkinsButton");
    EXPECT_TRUE(Visible("SkinsCanvas/TokensSelectionScreen/Grid/GrapeToken/BuyButton"));
    EXPECT_TRUE(HasText("SkinsCanvas/TokensSelectionScreen/Grid/YellowToken/SelectButton", "Active"));
    // A broken file and a missing one end the same way for the player: the skin has no tile at
    // all.
    EXPECT_THROW(Find("SkinsCanvas/TokensSelectionScreen/Grid/OceanToken"), engine::AutomationError);
    EXPECT_THROW(Find("SkinsCanvas/TokensSelectionScreen/Grid/PremiumToken"), engine::AutomationError);
}

} // namespace
} // namespace game
