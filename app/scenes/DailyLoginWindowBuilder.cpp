/*
 * Lays out the daily login window: a framed panel, a grid of reward tiles, and a strip below it
 * for the countdown and the collect button. Each tile's place is computed from its day number
 * alone, and each tile keeps pointers to its own children. The window component is added last and
 * receives the tiles in day order together with the controls, whose texts start empty where they
 * change at run time.
 */
#include "app/scenes/DailyLoginWindowBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/AccessibleLabel.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/menu/DailyLoginWindow.h"
#include "game/profile/RewardTile.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

constexpr Vec2 PANEL{1000, 1600};
constexpr Vec2 TILE{220, 270};
constexpr float GAP = 20;
constexpr int COLUMNS = 4;
// The days that give a skin take two places of their row.
bool IsWide(int day) {
    return day % 7 == 0;
}

// The grid, four places a row: 1 2 3 4 / 5 6 [7 7] / 8 9 10 11 / 12 13 [14 14].
Vec2 TileCentre(int day, Vec2 gridCentre) {
    // Seven days fill two rows: the first four take one place each, the other three the next row,
    // where the last is double. Day 14 has index 13, so row 1 * 2 + 1 = 3 and column 6 - 4 = 2.
    const int index = day - 1;
    const int row = index / 7 * 2 + (index % 7 >= 4 ? 1 : 0);
    const int column = index % 7 >= 4 ? index % 7 - 4 : index % 7;
    const int places = IsWide(day) ? 2 : 1;
    const float width = COLUMNS * TILE.x + (COLUMNS - 1) * GAP;
    // Four rows are fixed here, enough for 14 days. A 15th would get row 4 and fall below the
    // grid, onto the timer and the button.
    const float height = 4 * TILE.y + 3 * GAP;
    const float left = gridCentre.x - width / 2 + column * (TILE.x + GAP);
    const float top = gridCentre.y + height / 2 - row * (TILE.y + GAP);
    const float tileWidth = places * TILE.x + (places - 1) * GAP;
    // For day 14 and a grid centred at (0, 25), left is -470 + 2 * 240 = 10 and top is 595 - 3 *
    // 290 = -275. The tile is 460 wide, so its centre is (240, -410).
    return {left + tileWidth / 2, top - TILE.y / 2};
}

RewardTile& Tile(GameObject& days, int day, Vec2 at) {
    const bool wide = IsWide(day);
    // A wide tile also covers the gap between the two places it takes: 2 * 220 + 20 = 460, the
    // same width TileCentre reckons with.
    const Vec2 size{wide ? 2 * TILE.x + GAP : TILE.x, TILE.y};
    GameObject& object = wb::BuildRect(days, "Day" + std::to_string(day), size, at).GetGameObject();
    auto& plate = object.AddComponent<Image>();
    plate.SetSprite(wide ? "RewardTileSkin" : "RewardTile");
    plate.SetType(Image::Type::Sliced);
    plate.SetRaycastTarget(false);

    RewardTile::Parts parts;
    // The glow reaches 10 units past the tile on every side, half of the gap, so the glows of two
    // neighbours meet without overlapping.
    auto& glow = sw::Box(object, "Glow", {size.x + 20, size.y + 20}, {}, Color::White(), "RewardTileGlow");
    parts.glow = &glow;
    parts.dayText = &sw::Text(object, "DayText", "", 40, {size.x - 20, 56}, {0, 98}, SceneColors::INK, true);
    const float iconSide = wide ? 140 : 112;
    parts.rewardIcon = &sw::Picture(object, "RewardIcon", "", {iconSide, iconSide}, {0, wide ? -2.0f : 4.0f});
    // Measured from the right edge, so the mark keeps to the same corner on both widths: x is 64
    // on a narrow tile and 184 on a wide one.
    parts.checkmark = &sw::Picture(object, "Checkmark", "Checkmark", {76, 76}, {size.x / 2 - 46, 30});
    auto& detail =
        sw::Text(object, "RewardDetailText", "", 44, {size.x - 24, 60}, {0, -96}, SceneColors::INK, true);
    detail.SetWrap(false);
    detail.SetBestFit(true, wb::MIN_TEXT_SIZE, 44);
    parts.rewardDetailText = &detail;

    object.AddComponent<Animator>();
    auto& tile = object.AddComponent<RewardTile>();
    tile.SetParts(parts);
    return tile;
}

} // namespace

DailyLoginWindow& DailyLoginWindowBuilder::Build(World& world) {
    World::CreationBatch batch(world);
    PopupBuilders::WindowParts frame = sw::CanvasWindow(world, "DailyRewardsCanvas", "DailyLoginWindow",
                                                        PANEL, SORTING_ORDER, "Daily Rewards");
    GameObject& panel = *frame.panel;
    // The frame's panel must already carry an Image, since the pointer is used directly.
    panel.GetComponent<Image>()->SetSprite("WindowPanel");
    frame.title->SetFont("DejaVu Sans Bold");
    frame.title->SetColor(SceneColors::INK);

    DailyLoginWindow::Parts parts;
    auto& close = sw::IconButton(panel, "CloseButton", "CloseButton", "Close",
                                 {wb::MIN_TARGET_SIZE + 6, wb::MIN_TARGET_SIZE + 6},
                                 {PANEL.x / 2 - 110, PANEL.y / 2 - 110});
    close.GetGameObject().AddComponent<BackKeyTarget>(); // Escape closes the window when it may
    parts.closeButton = &close;

    GameObject& days = wb::BuildStretched(panel, "Days").GetGameObject();
    const Vec2 gridCentre{0, 25}; // clear of the close button in the corner above
    // Tiles are appended in day order, so day d is at index d - 1 of rewardTiles.
    for (int day = 1; day <= Constants::MAX_LOGIN_DAY_NUMBER; ++day)
        parts.rewardTiles.push_back(&Tile(days, day, TileCentre(day, gridCentre)));

    // The countdown and the collect button take turns in the same place under the days.
    GameObject& timerArea = wb::BuildRect(panel, "TimerArea", {900, 120}, {0, -640}).GetGameObject();
    parts.timerText = &sw::Text(timerArea, "TimerText", "", 52, {900, 100}, {}, SceneColors::INK, true);
    // The grid ends at y = -545 and this area begins at -555, so the taller of the two areas still
    // clears the last row.
    GameObject& collectArea = wb::BuildRect(panel, "CollectArea", {900, 170}, {0, -640}).GetGameObject();
    parts.collectRewardButton = &sw::TextButton(collectArea, "CollectButton", "Collect", {520, 160}, {});

    auto& window = frame.root->AddComponent<DailyLoginWindow>();
    window.SetCloseWindowClickableArea(frame.closeArea);
    window.SetParts(parts);
    return window;
}

} // namespace game
