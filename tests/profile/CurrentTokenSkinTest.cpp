// The profile's selected skin as a picture: the skin's own, or the yellow one for an ID without one.
#include "game/profile/Player.h"
#include "game/profile/PlayerJSON.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class CurrentTokenSkinTest : public testing::ProfileTest, public engine::test::Harness {};

TEST_F(CurrentTokenSkinTest, IsTheSelectedSkinsPictureOrTheYellowOneForAnUnknownID) {
    Player player;
    ASSERT_NE(player.CurrentTokenSkin(), nullptr);
    EXPECT_EQ(player.CurrentTokenSkin()->Name(), "YellowToken");
    player.SetToken("PremiumToken");
    EXPECT_EQ(player.CurrentTokenSkin()->Name(), "PremiumToken") << "read again on every call";
    EXPECT_EQ(player.CurrentTokenSkin()->Sheet(), "Tokens");

    // A save naming a skin the game does not have (an older or edited save).
    PlayerJSON saved(player);
    saved.currentTokenID = "RetiredToken";
    Player loaded(saved);
    EXPECT_EQ(loaded.CurrentTokenID(), "RetiredToken");
    EXPECT_EQ(loaded.CurrentTokenSkin()->Name(), "YellowToken");
}

} // namespace
} // namespace game
