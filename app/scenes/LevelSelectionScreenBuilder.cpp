/*
 * Assembles the campaign screen: a backdrop, a heading, a back button and a scrolling map that
 * starts without levels. Instead of placing medallions and banners itself, it gives
 * LevelSelectionScreen two templates, made from the local item builders, along with the scroll
 * view and its content object. Each item builder receives a root object and fills it with
 * children; the level one also adds the LevelUI component that holds them.
 */
#include "app/scenes/LevelSelectionScreenBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "game/match/LevelSelectionScreen.h"
#include "game/match/LevelUI.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

// Placed at y -170, the map spans 580 down to -920. That keeps it below the caption, whose lower
// edge is at 655, and inside the reference screen's bottom at -960.
constexpr Vec2 MAP_SIZE{1000, 1500};

// One level: the medallion is the button, the number its caption; the lock and the completion mark
// sit over it.
void BuildLevelItem(GameObject& root) {
    // The root is 210 wide and the button 200, so neighbouring medallions keep a small gap even if
    // the roots are placed edge to edge.
    auto& rect = RectTransform::Ensure(root);
    rect.SetSizeDelta({210, 210});
    auto& button = wb::BuildTextButton(root, "Button", "Level\n1", {200, 200}, {0, 0}, "LevelNode");
    // The button's own image is the medallion. LevelUI receives it too, so the picture can be
    // changed without going through the button.
    auto* medallion = button.GetComponent<Image>();
    medallion->SetType(Image::Type::Simple);
    // A locked level has a picture of its own; it is not greyed out on top of that.
    if (Button* engineButton = button.GetButton()) {
        ColorBlock colors = engineButton->Colors();
        // The state colour multiplies the picture, so white leaves it unchanged. The block is
        // copied first so that the other states keep their colours.
        colors.disabled = Color::White();
        engineButton->SetColors(colors);
    }
    if (Label* label = button.GetLabel()) {
        label->SetFont("DejaVu Sans Bold");
        label->SetFontSize(44);
        label->SetColor(SceneColors::INK);
        RectTransform::Ensure(label->GetGameObject()).Stretch(20, 30, 20, 46);
    }
    // Both marks are created after the button because later siblings are drawn on top; built
    // earlier, they would be hidden behind the medallion. Neither is switched off here, so which
    // one shows is left to LevelUI.
    GameObject& lock = sw::Picture(root, "Lock", "Lock", {96, 96}, {0, 6}).GetGameObject();
    GameObject& done = sw::Picture(root, "Completed", "Checkmark", {120, 120}, {0, 8}).GetGameObject();
    LevelUI::Parts parts;
    parts.levelButton = &button;
    parts.lockMark = &lock;
    parts.completionMark = &done;
    parts.medallion = medallion;
    root.AddComponent<LevelUI>().SetParts(parts);
}

void BuildChapterBanner(GameObject& root) {
    RectTransform::Ensure(root).SetSizeDelta({720, 140});
    auto& banner = sw::Picture(root, "Ribbon", "ChapterBanner", {720, 140}, {0, 0});
    // Lets the ribbon fill the whole 720 x 140 even if the sprite has other proportions, so the
    // label's place on it stays predictable.
    banner.SetPreserveAspect(false);
    // The label starts empty and no component on the banner points to it, so code that sets the
    // chapter's name has to look it up among the children. Renaming it can break that lookup.
    sw::Text(root, "Label", "", 46, {560, 90}, {0, 12}, SceneColors::LIGHT_TEXT, true);
}

using Map = wb::VerticalScrollParts;

Map BuildMap(GameObject& parent) {
    auto& root = sw::Box(parent, "Map", MAP_SIZE, {0, -170}, sw::SHEET).GetGameObject();
    root.GetComponent<Image>()->SetRaycastTarget(true); // drags anywhere on the map scroll it
    Map map = wb::BuildVerticalScrollView(root, MAP_SIZE.y, {}, MAP_SIZE.y - 40, 22);
    map.scroll->SetScrollSensitivity(60);
    return map;
}

} // namespace

LevelSelectionScreen& LevelSelectionScreenBuilder::Build(GameObject& parent) {
    GameObject& screen = wb::BuildStretched(parent, "LevelSelectionScreen").GetGameObject();
    sw::Background(screen, 790, 360);
    LevelSelectionScreen::Parts parts;
    parts.backButton = &sw::BackButton(screen);
    parts.backButton->GetGameObject().AddComponent<BackKeyTarget>();
    sw::Text(screen, "Title", "Campaign", 100, {900, 150}, {0, 800}, sw::GOLD, true);
    sw::Text(screen, "Caption", "Win a level to open the next one", 44, {900, 70}, {0, 690},
             SceneColors::SOFT_TEXT);
    const Map map = BuildMap(screen);
    parts.scroll = map.scroll;
    parts.content = map.content;
    // The builders are passed as functions rather than called here, so anything a level or banner
    // needs must be set up inside them, not in this method.
    parts.levelTemplate = Prefab("LevelUI", BuildLevelItem);
    parts.chapterTemplate = Prefab("Chapter", BuildChapterBanner);
    auto& levels = screen.AddComponent<LevelSelectionScreen>();
    levels.SetParts(std::move(parts));
    return levels;
}

} // namespace game
