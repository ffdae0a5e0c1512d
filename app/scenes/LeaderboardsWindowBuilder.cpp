#include "app/scenes/LeaderboardsWindowBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/online/AdjustableScrollbar.h"
#include "game/online/LeaderboardsTopButtonsController.h"
#include "game/online/LeaderboardsView.h"
#include "game/online/LeaderboardsWindow.h"
#include "game/online/RankEntryTileUI.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

constexpr Vec2 PANEL{980, 1544};
constexpr float LIST_TOP = 334;
// The close button's centre from the panel's top right corner: inside the frame line.
constexpr float CLOSE_INSET = 100;
constexpr Vec2 VIEWPORT{850, 1110};
constexpr Vec2 ROW{850, 94};
// The player's row while it offers the nickname change: 48 px on a 360 x 640 phone.
constexpr float PLAYER_ROW_HEIGHT = 144;
constexpr float ROW_SPACING = 8;
// Dark enough for 4.5:1 on the player's brighter row too.
constexpr Color MUTED_INK = Color::FromRGBA8(92, 74, 44);

Label& RowText(GameObject& row, const std::string& name, float fontSize, Vec2 size, float x,
               TextAnchor alignment, bool bold) {
    auto& label = wb::BuildLabel(row, name, "", fontSize, size, {x, 0});
    label.SetAlignment(alignment);
    label.SetWrap(false);
    label.SetBestFit(true, wb::MIN_TEXT_SIZE, fontSize);
    label.SetColor(SceneColors::INK);
    if (bold)
        label.SetFont("DejaVu Sans Bold");
    return label;
}

// A sliced plate on the object that is the object's button.
Button& PlateButton(GameObject& object, const std::string& sprite) {
    auto& plate = object.AddComponent<Image>();
    plate.SetSprite(sprite);
    plate.SetType(Image::Type::Sliced);
    auto& button = object.AddComponent<Button>();
    button.SetTargetGraphic(&plate);
    return button;
}

// One row: the whole plate is the button, pressable only on the player's own row while it offers the
// nickname change; the other rows keep their plate's colour rather than the greyed look of a locked
// control.
RankEntryTileUI& BuildRow(GameObject& parent, const std::string& name) {
    auto& rect = wb::BuildRect(parent, name, ROW);
    GameObject& row = rect.GetGameObject();
    auto& button = PlateButton(row, "LeaderboardRow");
    ColorBlock colors = button.Colors();
    colors.disabled = colors.normal;
    button.SetColors(colors);
    button.SetInteractable(false);
    if (!row.GetComponent<ButtonClickSound>())
        row.AddComponent<ButtonClickSound>();
    RankEntryTileUI::Parts parts;
    parts.rankText = &RowText(row, "Rank", 46, {110, 80}, -355, TextAnchor::MiddleCenter, true);
    parts.tokenImage = &sw::Picture(row, "Token", "Tokens/YellowToken", {76, 76}, {-255, 0});
    parts.playerNameText = &RowText(row, "Name", 42, {380, 80}, -20, TextAnchor::MiddleLeft, false);
    parts.playerNameText->SetEllipsis(true); // a long name stops short of the points
    parts.rankingScoreText = &RowText(row, "Score", 40, {210, 80}, 300, TextAnchor::MiddleRight, true);
    parts.rankingScoreText->SetColor(MUTED_INK);
    parts.playerBackground = "LeaderboardRowPlayer";
    parts.othersBackground = "LeaderboardRow";
    parts.height = ROW.y;
    parts.offerHeight = PLAYER_ROW_HEIGHT;
    auto& tile = row.AddComponent<RankEntryTileUI>();
    tile.SetParts(parts);
    return tile;
}

} // namespace

LeaderboardsWindow& LeaderboardsWindowBuilder::Build(World& world) {
    World::CreationBatch batch(world);
    PopupBuilders::WindowParts frame =
        sw::CanvasWindow(world, "LeaderboardsCanvas", "LeaderboardsWindow", PANEL, SORTING_ORDER);
    GameObject& panel = *frame.panel;
    sw::RibbonTitle(frame, "Leaderboards", 68, {640, 110}, 95);
    auto& back = sw::CloseButton(panel, wb::MIN_TARGET_SIZE, PANEL.x / 2 - CLOSE_INSET, CLOSE_INSET);

    // The period tabs and the top ten, one row standing on the list.
    GameObject& tabs =
        sw::FromTop(panel, "Tabs", {VIEWPORT.x + 40, wb::MIN_TARGET_SIZE}, 0, LIST_TOP - 82).GetGameObject();
    const char* names[] = {"Overall", "Daily", "Weekly", "Monthly", "Top10"};
    const char* texts[] = {"Overall", "Daily", "Weekly", "Monthly", "Top 10"};
    std::vector<Button*> tabButtons;
    for (int i = 0; i < 5; ++i) {
        auto& tabRect = wb::BuildRect(tabs, names[i], {178, wb::MIN_TARGET_SIZE},
                                      {-356.0f + 178.0f * static_cast<float>(i), 0});
        GameObject& tab = tabRect.GetGameObject();
        auto& button = PlateButton(tab, "LeaderboardTab");
        auto& label = wb::BuildLabel(tab, "Label", texts[i], 36, {168, 90}, {0, 4});
        label.SetFont("DejaVu Sans Bold");
        label.SetColor(SceneColors::LIGHT_TEXT);
        label.SetBestFit(true, wb::MIN_TEXT_SIZE, 40);
        tabButtons.push_back(&button);
    }
    auto& tabsController = tabs.AddComponent<LeaderboardsTopButtonsController>();
    tabsController.SetParts(tabButtons, "LeaderboardTabActive", "LeaderboardTab");
    tabsController.SetCaptionColors(SceneColors::INK, SceneColors::LIGHT_TEXT);

    // The list: a viewport anchored at its top (so the pinned row shortens it from below).
    auto& listRect = sw::FromTop(panel, "List", {VIEWPORT.x + 40, VIEWPORT.y}, 0, LIST_TOP + VIEWPORT.y / 2);
    GameObject& list = listRect.GetGameObject();
    auto& listBack = list.AddComponent<Image>();
    listBack.SetColor(Color::FromRGBA8(233, 214, 176, 120));
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    auto& viewport = wb::BuildRect(list, "Viewport", VIEWPORT);
    viewport.SetAnchors({0, 1}, {0, 1});
    viewport.SetPivot({0, 1});
    viewport.SetAnchoredPosition({0, 0});
    viewport.GetGameObject().AddComponent<RectMask>();
    scroll.SetViewport(&viewport);
    GameObject& contentObject = world.CreateObject("Content", &viewport.GetGameObject());
    auto& content = RectTransform::Ensure(contentObject);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& layout = contentObject.AddComponent<VerticalLayoutGroup>();
    layout.SetSpacing(ROW_SPACING);
    layout.SetChildAlignment(TextAnchor::UpperCenter);
    layout.SetChildControlSize(false, false);
    layout.SetChildForceExpand(false, false);
    contentObject.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetContent(&content);

    auto& barRect = wb::BuildRect(list, "Scrollbar", {22, VIEWPORT.y - 20});
    barRect.SetAnchors({1, 1}, {1, 1});
    barRect.SetPivot({1, 1});
    barRect.SetAnchoredPosition({-6, -10});
    GameObject& barObject = barRect.GetGameObject();
    barObject.AddComponent<RectMask>();
    const WidgetBuilders::ScrollbarParts bar =
        wb::BuildScrollbar(barObject, SlideDirection::BottomToTop, Image::Type::Sliced);
    // The sliding area hangs from the bar's top with a height of its own, which AdjustableScrollbar sets;
    // the bar's mask clips what reaches past its bottom.
    RectTransform& area = *bar.slidingArea;
    area.SetAnchors({0.5f, 1}, {0.5f, 1});
    area.SetPivot({0.5f, 1});
    area.SetSizeDelta({22, VIEWPORT.y - 20});
    area.SetAnchoredPosition({0, 0});
    scroll.SetVerticalScrollbar(bar.bar);
    auto& adjustable = barObject.AddComponent<AdjustableScrollbar>();
    adjustable.SetParts(&area, bar.handle);

    // The player's row under the top ten: at the bottom of the list's area.
    RankEntryTileUI& pinned = BuildRow(list, "PinnedRow");
    auto& pinnedRect = RectTransform::Ensure(pinned.GetGameObject());
    pinnedRect.SetAnchors({0, 0}, {0, 0});
    pinnedRect.SetPivot({0, 0});
    pinnedRect.SetAnchoredPosition({0, 0});

    // Why a row is missing: in the middle of an empty list, or where the player's row would be.
    auto& notice = wb::BuildLabel(list, "Notice", "", 40, {ROW.x - 40, ROW.y});
    notice.SetAlignment(TextAnchor::MiddleCenter);
    notice.SetWrap(false);
    notice.SetBestFit(true, wb::MIN_TEXT_SIZE, 40);
    notice.SetColor(MUTED_INK);

    auto& view = list.AddComponent<LeaderboardsView>();
    LeaderboardsView::Parts viewParts;
    viewParts.rankEntryTileFactory = [count = 0](GameObject& parent) mutable -> RankEntryTileUI& {
        RankEntryTileUI& row = BuildRow(parent, "Row" + std::to_string(++count));
        row.GetGameObject().SetActive(false);
        return row;
    };
    viewParts.top10PlayersEntryTile = &pinned;
    viewParts.adjustableScrollbar = &adjustable;
    viewParts.scrollRect = &scroll;
    viewParts.viewPort = &viewport;
    viewParts.notice = &notice;
    view.SetParts(std::move(viewParts));

    auto& spinnerRect = sw::FromTop(panel, "Spinner", {150, 150}, 0, LIST_TOP + VIEWPORT.y / 2);
    auto& spinnerImage = spinnerRect.GetGameObject().AddComponent<Image>();
    spinnerImage.SetSprite("Spinner");
    spinnerImage.SetPreserveAspect(true);
    spinnerImage.SetRaycastTarget(false);

    auto& window = frame.root->AddComponent<LeaderboardsWindow>();
    window.SetCloseWindowClickableArea(frame.closeArea);
    LeaderboardsWindow::Parts parts;
    parts.backButton = &back;
    parts.leaderboardsView = &view;
    for (int i = 0; i < 4; ++i)
        parts.leaderboardTypeButtons[i] = tabButtons[i];
    parts.top10Button = tabButtons[4];
    parts.topButtons = &tabsController;
    parts.spinner = &spinnerRect.GetGameObject();
    window.SetParts(parts);
    return window;
}

} // namespace game
