/*
 * Builds the skins page: a top bar and a three-column grid with one tile for each offered preset.
 * Build derives the tile size from the number of presets, and BuildTile then divides a tile of
 * that size into icon, name and button, measuring from the tile's centre. The tile views are
 * collected in preset order and handed to the screen component together with the presets, so
 * position i means the same skin in both lists. The page is switched off once everything is
 * connected.
 */
#include "app/scenes/TokensSelectionScreenBuilder.h"

#include "app/scenes/CurrencyWidgetsBuilder.h"
#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "game/shell/WidgetBuilders.h"

#include <algorithm>
#include <cmath>

namespace game::TokensSelectionScreenBuilder {

using namespace engine;
using namespace engine::ui;
namespace wb = WidgetBuilders;

namespace {

constexpr Color TILE = Color::FromRGBA8(52, 68, 146);
constexpr Color TILE_EDGE = Color::FromRGBA8(28, 38, 96);
constexpr Color TITLE = Color::FromRGBA8(255, 200, 58);
constexpr int COLUMNS = 3;
// The grid's area below the top bar.
constexpr float GRID_TOP = 700;
constexpr float GRID_BOTTOM = -900;
constexpr float GRID_WIDTH = 1020;
constexpr float GAP = 24;

// "MintToken" -> "Mint".
std::string DisplayName(const std::string& id) {
    constexpr std::string_view SUFFIX = "Token";
    // The size test comes first because the subtraction is unsigned and would wrap for a short id.
    // It is strict, so an id that is just "Token" stays whole instead of becoming an empty name.
    if (id.size() > SUFFIX.size() && id.compare(id.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0)
        return id.substr(0, id.size() - SUFFIX.size());
    return id;
}

TokenView& BuildTile(GameObject& grid, const TokenPreset& preset, Vec2 size, Vec2 at) {
    auto& rect = wb::BuildRect(grid, preset.id, size, at);
    GameObject& tile = rect.GetGameObject();
    // A tile is a darker frame round a lighter face.
    auto& frame = tile.AddComponent<Image>();
    frame.SetColor(TILE_EDGE);
    // Frame, face, icon and checkmark all stay out of touch tests, so none of these pictures can
    // catch a tap meant for a button.
    frame.SetRaycastTarget(false);
    auto& faceRect = wb::BuildStretched(tile, "Face");
    faceRect.Stretch(6, 6, 6, 6);
    auto& face = faceRect.GetGameObject().AddComponent<Image>();
    face.SetColor(TILE);
    face.SetRaycastTarget(false);

    const float buttonHeight = std::max(wb::MIN_TARGET_SIZE + 6, size.y * 0.24f);
    // The icon is a square limited by the width or by the height that the button leaves. Taking
    // 120 off the height keeps at least 74 for the name, after the margins of 24 above the icon
    // and 22 below the button. A tile of 324 by 480 with a button 115.2 high gets an icon of 234,
    // centred at y = 99.
    const float iconSize = std::min(size.x - 90, size.y - buttonHeight - 120);
    const float iconY = size.y / 2 - 24 - iconSize / 2;
    auto& iconRect = wb::BuildRect(tile, "Icon", {iconSize, iconSize}, {0, iconY});
    auto& icon = iconRect.GetGameObject().AddComponent<Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);

    // The mark sits on the icon's top right corner and sticks out by a quarter of its size to the
    // right and a fifth at the top.
    const float markSize = iconSize * 0.36f;
    auto& markRect = wb::BuildRect(tile, "Checkmark", {markSize, markSize},
                                   {iconSize / 2 - markSize * 0.25f, iconY + iconSize / 2 - markSize * 0.3f});
    auto& mark = markRect.GetGameObject().AddComponent<Image>();
    mark.SetSprite("Checkmark");
    mark.SetRaycastTarget(false);

    // The skin's name, so a skin still hidden as a silhouette is known by name.
    const float nameTop = iconY - iconSize / 2;
    // The button's upper edge, from the same margin of 22 as buttonAt below; change both together,
    // or the name and the button overlap or drift apart. In the 324 by 480 example the name fills
    // the strip from -102.8 to -18.
    const float buttonTop = -size.y / 2 + 22 + buttonHeight;
    auto& name = wb::BuildLabel(tile, "Name", DisplayName(preset.id), 40, {size.x - 30, nameTop - buttonTop},
                                {0, (nameTop + buttonTop) / 2});
    name.SetColor(SceneColors::SOFT_TEXT);
    name.SetBestFit(true, 20, 40);
    name.SetWrap(false);

    const Vec2 buttonSize{size.x - 40, buttonHeight};
    const Vec2 buttonAt{0, -size.y / 2 + 22 + buttonHeight / 2};
    auto& buy =
        CurrencyWidgetsBuilder::BuildCurrencyCostButton(tile, "BuyButton", preset.cost, buttonSize, buttonAt);
    // Shares its size and place with the buy button, so the two would cover each other if both
    // were shown.
    auto& select = wb::BuildTextButton(tile, "SelectButton", "", buttonSize, buttonAt, "ButtonSecondary");
    if (Label* label = select.GetLabel()) {
        // A long price of days ("14 days streak") takes two lines rather than a smaller size.
        label->SetBestFit(true, wb::MIN_TEXT_SIZE, buttonHeight * 0.42f);
        label->SetWrap(true);
        // Clear of the lip at the bottom of the button picture.
        RectTransform::Ensure(label->GetGameObject()).Stretch(16, 20, 16, 10);
    }

    auto& view = tile.AddComponent<TokenView>();
    view.SetParts({&icon, &buy, &select, &markRect.GetGameObject()});
    // The first look before the screen opens: the skin's picture, no buttons.
    if (preset.skin)
        icon.SetSprite(render::SpriteLibrary::ReferenceOf(*preset.skin));
    return view;
}

} // namespace

TokensSelectionScreen& Build(GameObject& canvas, std::vector<TokenPreset> offered) {
    auto& rootRect = wb::BuildStretched(canvas, NAME);
    GameObject& root = rootRect.GetGameObject();
    auto& background = root.AddComponent<Image>();
    background.SetColor(SceneColors::TABLE); // opaque: it hides and blocks whatever is below

    auto& back = wb::BuildTextButton(root, "BackButton", "",
                                     {ScreenWidgets::BACK_BUTTON_SIDE, ScreenWidgets::BACK_BUTTON_SIDE},
                                     {-445, 850}, "BackButton");
    back.SetButtonTextVisibilityState(false);
    auto& title = wb::BuildLabel(root, "Title", "Skins", 84, {420, 120}, {-90, 850});
    title.SetColor(TITLE);
    title.SetFont("DejaVu Sans Bold");
    CurrencyWidgetsBuilder::BuildCurrencyPanel(root, "CurrencyPanel", {320, 850});

    GameObject& grid = wb::BuildStretched(root, "Grid").GetGameObject();
    const int count = static_cast<int>(offered.size());
    // Rounds up: 7 skins give (7 + 2) / 3 = 3 rows. An empty offer would give 0, and the minimum
    // of 1 keeps the height below from being divided by zero.
    const int rows = std::max(1, (count + COLUMNS - 1) / COLUMNS);
    const float tileWidth = (GRID_WIDTH - GAP * (COLUMNS - 1)) / COLUMNS;
    // Up to three rows keep the full height of 480. Four rows would not fit, so each shrinks to
    // (1600 - 72) / 4 = 382.
    const float tileHeight = std::min(480.0f, (GRID_TOP - GRID_BOTTOM - GAP * (rows - 1)) / rows);
    std::vector<TokenView*> views;
    for (int i = 0; i < count; ++i) {
        const int column = i % COLUMNS, row = i / COLUMNS;
        // Columns are centred on zero: with tiles 324 wide and a gap of 24 they stand at -348, 0
        // and 348. Rows go down from GRID_TOP, so tiles 480 high have their centres at 460, -44
        // and -548.
        const Vec2 at{(column - (COLUMNS - 1) / 2.0f) * (tileWidth + GAP),
                      GRID_TOP - tileHeight / 2 - static_cast<float>(row) * (tileHeight + GAP)};
        views.push_back(&BuildTile(grid, offered[static_cast<size_t>(i)], {tileWidth, tileHeight}, at));
    }

    auto& screen = root.AddComponent<TokensSelectionScreen>();
    screen.SetParts({&back, views});
    // The presets can be moved away only now, since the loop above reads them.
    screen.SetTokenPresets(std::move(offered));
    root.SetActive(false);
    return screen;
}

} // namespace game::TokensSelectionScreenBuilder
