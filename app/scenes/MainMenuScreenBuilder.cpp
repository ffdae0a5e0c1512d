/*
 * Builds the menu's canvas and everything on it, then hands MainMenuScreen the buttons and the
 * ranking text to work with. Two local helpers make the two button shapes: Wide for the stacked
 * ways to play and Tile for the picture buttons in the bottom row. Nothing is wired to a click
 * here; the builder only fills MainMenuScreen::Parts, so a new button needs both a widget here and
 * a field there. Positions are measured from the middle of a 1080 x 1920 reference screen.
 */
#include "app/scenes/MainMenuScreenBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/AccessibleLabel.h"
#include "engine/ui/ControlGroup.h"
#include "game/menu/MainMenuScreen.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

// A square picture button with its caption underneath.
Button& Tile(GameObject& parent, const std::string& name, const std::string& icon, const std::string& caption,
             Vec2 at) {
    // The caption is a child of the parent rather than of the tile, so hiding or moving the tile
    // leaves its caption behind. It also lies outside the tile's pressable picture.
    GameObject& object = wb::BuildRect(parent, name, {200, 200}, at).GetGameObject();
    auto& image = object.AddComponent<Image>();
    image.SetSprite("ButtonSecondary");
    image.SetType(Image::Type::Sliced);
    object.AddComponent<ControlGroup>();
    // The tile itself contains only a picture, so the caption is repeated here to give the button
    // a readable name.
    object.AddComponent<AccessibleLabel>(caption);
    auto& button = object.AddComponent<Button>();
    sw::Picture(object, "Icon", icon, {124, 124}, {0, 6});
    // Two lines rather than into the next tile's caption ("Daily / Rewards").
    auto& label = sw::Text(parent, name + "Caption", caption, wb::MIN_TEXT_SIZE, {262, 96},
                           {at.x, at.y - 150}, SceneColors::LIGHT_TEXT);
    // The caption box starts 2 below the tile: its centre is 150 down and half its height is 48,
    // against the tile's half of 100. Upper alignment keeps a one-line caption close to the
    // picture, level with the first line of a wrapped one.
    label.SetWrap(true);
    label.SetAlignment(TextAnchor::UpperCenter);
    return button;
}

Button& Wide(GameObject& parent, const std::string& name, const std::string& caption, float y,
             const std::string& sprite) {
    return *sw::TextButton(parent, name, caption, {720, 160}, {0, y}, sprite).GetButton();
}

} // namespace

MainMenuScreen& MainMenuScreenBuilder::Build(World& world) {
    Canvas& canvas = wb::BuildCanvas(world, "MainMenu", SORTING_ORDER);
    GameObject& root = canvas.GetGameObject();
    root.AddComponent<InterfaceScalerRatioSetup>();
    GameObject& screen = wb::BuildStretched(root, "MainMenuScreen").GetGameObject();

    sw::Background(screen, 690, 540);
    sw::Picture(screen, "Logo", "SplashLogo", {820, 455}, {0, 650});

    // The player's place on the overall leaderboard.
    auto& badge = sw::Box(screen, "RankingBadge", {520, 96}, {0, 330}, SceneColors::PANEL);
    sw::Picture(badge.GetGameObject(), "Icon", "Trophy", {76, 76}, {-200, 0});
    sw::Text(badge.GetGameObject(), "Caption", "Ranking", 40, {220, 80}, {-60, 0}, SceneColors::SOFT_TEXT);
    // The dash stands in until a position is set, so the badge never shows an invented rank.
    auto& position =
        sw::Text(badge.GetGameObject(), "RankingPosition", "-", 48, {200, 80}, {130, 0}, sw::GOLD, true);

    MainMenuScreen::Parts parts;
    // The four buttons step down by 190 and are 160 high, which leaves gaps of 30. The last one
    // ends at -500, above the tiles' top edge at -565.
    parts.campaignButton = &Wide(screen, "CampaignButton", "Campaign", 150, "ButtonPrimary");
    parts.offlineGameButton = &Wide(screen, "OfflineButton", "Offline", -40, "ButtonPrimary");
    parts.rankedModeButton = &Wide(screen, "RankedButton", "Ranked", -230, "ButtonPrimary");
    parts.tutorialButton = &Wide(screen, "TutorialButton", "Tutorial", -420, "ButtonSecondary");
    parts.rankingPositionText = &position;

    const float rowY = -665;
    // Tiles are 270 apart and captions 262 wide, so neighbouring captions keep 8 between them. The
    // outermost captions reach 405 + 131 = 536, just inside the half width of 540; a wider caption
    // or step would run off the reference screen.
    parts.dailyLoginButton = &Tile(screen, "DailyRewardsButton", "Gift", "Daily Rewards", {-405, rowY});
    parts.rankingButton = &Tile(screen, "LeaderboardsButton", "Leaderboard", "Leaderboards", {-135, rowY});
    parts.tokensButton = &Tile(screen, "SkinsButton", "Tokens/YellowToken", "Skins", {135, rowY});
    parts.settingsButton = &Tile(screen, "SettingsButton", "Settings", "Settings", {405, rowY});

    auto& menu = screen.AddComponent<MainMenuScreen>();
    menu.SetParts(parts);
    return menu;
}

} // namespace game
