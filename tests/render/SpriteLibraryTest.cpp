#include "engine/render/SpriteLibrary.h"

#include "RenderFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::render;
using namespace engine::render::testing;

using SpriteLibraryTest = RenderTest;

TEST_F(SpriteLibraryTest, LoadsSvgsWithTheirSizeAndHints) {
    std::string whyNot;
    auto red = SpriteLibrary::Load("Sprites", "Red", "", &whyNot);
    ASSERT_NE(red, nullptr) << whyNot;
    EXPECT_EQ(red->NativeSize(), Vec2(100, 100));
    EXPECT_EQ(red->PixelsPerUnit(), 100);
    EXPECT_EQ(red->WorldSize(), Vec2(1, 1)); // a 100x100 picture is one world unit
    EXPECT_EQ(red->Pivot(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(red->Border().IsZero());

    auto bar = SpriteLibrary::Load("Sprites", "Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->WorldSize(), Vec2(2, 0.5f));
    // Aspect is width over height: 2 / 0.5 = 4.
    EXPECT_FLOAT_EQ(bar->Aspect(), 4);

    auto pivoted = SpriteLibrary::Load("Sprites", "Pivoted");
    ASSERT_NE(pivoted, nullptr);
    EXPECT_EQ(pivoted->Pivot(), Vec2(0, 0));
    EXPECT_EQ(pivoted->WorldSize(), Vec2(2, 2));

    auto panel = SpriteLibrary::Load("Sprites", "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Border(), (SpriteBorder{20, 20, 20, 20}));
}

TEST_F(SpriteLibraryTest, FailuresSayWhy) {
    struct Case {
        const char *path, *name, *fragment;
    };
    const Case cases[] = {
        {"Sprites", "Missing", "no file"},
        {"Broken", "Bad", "not valid SVG"},
        {"Broken", "NoSize", "has no size"},
        {"Broken", "BadSlice", "does not fit"},
        {"Sprites", "", "empty name"},
        {"Sprites", "Sub/Red", "without folders"},
        {"../..", "Red", "outside the assets folder"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string whyNot;
        EXPECT_EQ(SpriteLibrary::Load(c.path, c.name, "", &whyNot), nullptr) << c.name;
        EXPECT_NE(whyNot.find(c.fragment), std::string::npos) << whyNot;
        // The message must repeat the folder as the caller gave it, even for "../..", which is
        // refused.
        EXPECT_NE(whyNot.find(std::string(c.path)), std::string::npos) << whyNot;
    }
}

TEST_F(SpriteLibraryTest, SpritesAreKeptForTheRunAndTheSheetIsPartOfTheirIdentity) {
    auto a = SpriteLibrary::Load("Tokens", "YellowToken", "Tokens");
    auto b = SpriteLibrary::Load("Tokens", "YellowToken", "Tokens");
    // Same folder and name, but no sheet: this must be a second object.
    auto other = SpriteLibrary::Load("Tokens", "YellowToken", "");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_EQ(a->Sheet(), "Tokens");
    // Read before the crystals are loaded below, which would raise the count; a and b share one
    // entry, other has its own.
    EXPECT_EQ(SpriteLibrary::CachedCount(), 2u);

    // Inline sprites of labels come from a named sheet; references of images find the same sprite.
    auto crystals = SpriteLibrary::LoadFromSheet("CurrencyAtlas", "Crystals");
    ASSERT_NE(crystals, nullptr);
    EXPECT_EQ(crystals->Path(), "Icons");
    EXPECT_EQ(SpriteLibrary::Resolve("Icons/Crystals"), crystals);
    // The reference has to carry the sheet, otherwise it could lead to `other`, which has the same
    // folder and name.
    EXPECT_EQ(SpriteLibrary::Resolve(SpriteLibrary::ReferenceOf(*a)), a);
    EXPECT_EQ(SpriteLibrary::Resolve("Red"), SpriteLibrary::Load("Sprites", "Red")); // loose sprites
    // An empty reference means no picture, so it gives null and not a placeholder.
    EXPECT_EQ(SpriteLibrary::Resolve(""), nullptr);

    std::string whyNot;
    EXPECT_EQ(SpriteLibrary::LoadFromSheet("NoSuchSheet", "Crystals", &whyNot), nullptr);
    EXPECT_NE(whyNot.find("no sprite sheet named \"NoSuchSheet\""), std::string::npos) << whyNot;
}

TEST_F(SpriteLibraryTest, MissingPicturesBecomeOnePlaceholderWithOneWarning) {
    // Must exist before the first request, since that is the one that logs.
    Log::Capture capture;
    auto first = SpriteLibrary::LoadOrPlaceholder("Sprites", "Ghost");
    auto second = SpriteLibrary::LoadOrPlaceholder("Sprites", "Ghost");
    auto viaReference = SpriteLibrary::Resolve("Sprites/Ghost");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaceholder());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, viaReference);
    const auto warnings = capture.Messages(LogLevel::Warning);
    // Three requests, two direct and one by reference, yet a single warning: the placeholder is
    // cached like a sprite.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Sprites/Ghost"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("placeholder"), std::string::npos) << warnings[0];
}
