/*
 * Builds two separate things: the how-to-play page among the screens and the window of the guided
 * match among the windows. The page is fixed text and pictures, and its component needs only the
 * back button. The window's widgets are collected as pointers in a Parts value, which the manager
 * component receives once all are made. The two marker rings are the exception: they are sprites
 * created in the world itself, not children of the window, so hiding the window does not hide
 * them.
 */
#include "app/scenes/TutorialBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "game/match/TutorialManager.h"
#include "game/match/TutorialScreen.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

#include <array>

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

void BuildWindow(GameObject& windows) {
    GameObject& root = wb::BuildStretched(windows, "TutorialManager").GetGameObject();
    root.AddComponent<ControlGroup>();
    TutorialManager::Parts parts;
    // Clear, first under the rest: while it is a touch target nothing behind it can be reached.
    auto& blocker = wb::BuildStretched(root, "UIBlocker").GetGameObject().AddComponent<Image>();
    blocker.SetColor(Color::Clear());
    parts.uiBlocker = &blocker;

    // The caption over the match screen's turn panel, clear of "Skip" above it and the arrows below.
    GameObject& panel =
        sw::Box(root, "CaptionPanel", {1000, 290}, {0, 640}, Color::White(), "WindowPanel").GetGameObject();
    parts.tutorialStepDescText =
        &sw::Text(panel, "TutorialStepDescText", "", 52, {840, 200}, {0, 6}, SceneColors::INK, true);
    // Inside the panel's frame line: a long caption takes a smaller size, never the frame.
    parts.tutorialStepDescText->SetWrap(true);
    // The text box of 840 by 200 leaves 80 free on each side of the panel, 39 above and 51 below.
    parts.tutorialStepDescText->SetBestFit(true, wb::MIN_TEXT_SIZE, 52);

    parts.tapToContinueText =
        &sw::Text(root, "TapToContinueText", "Tap to continue", 56, {900, 90}, {0, -580}, sw::GOLD, true);
    // The button's lower edge is at 805 and the caption panel's upper edge at 785, so 20 stays
    // free between them.
    auto& skip =
        sw::TextButton(root, "SkipTutorialButton", "Skip", {260, 150}, {380, 880}, "ButtonSecondary");
    parts.skipTutorialButton = skip.GetButton();
    // Rings round the arrow and the cell that the player may use, on the board.
    for (std::size_t i = 0; i < parts.markers.size(); ++i) {
        // Slot 0 is the arrow's ring and any later slot a cell's ring; the manager receives them
        // in this order.
        GameObject& ring =
            windows.GetWorld().CreateObject(i == 0 ? "TutorialArrowMarker" : "TutorialFieldMarker");
        auto& sprite = ring.AddComponent<render::SpriteRenderer>(
            render::SpriteLibrary::LoadOrPlaceholder("Sprites", "FocusRing", ""));
        sprite.SetSortingLayer("Arrow");
        sprite.SetSortingOrder(11);
        // Rings start hidden, so none shows on the board before a step has picked its place.
        ring.SetActive(false);
        parts.markers[i] = &ring;
    }
    root.AddComponent<TutorialManager>().SetParts(parts);
}

// One picture with its explanation beside it.
void Card(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pictureSize,
          const std::string& title, const std::string& text, float y) {
    // The picture spans -450 to -150 and the texts -100 to 460, inside a card that reaches 490 to
    // each side. The title ends 10 above the text box, so a longer explanation needs a smaller
    // size or a taller card.
    GameObject& card = sw::Box(parent, name, {980, 330}, {0, y}, sw::SHEET).GetGameObject();
    sw::Picture(card, "Picture", sprite, pictureSize, {-300, 0});
    sw::Text(card, "Title", title, 54, {560, 80}, {180, 95}, sw::GOLD, true);
    sw::Text(card, "Text", text, 36, {560, 190}, {180, -50}, SceneColors::LIGHT_TEXT).SetWrap(true);
}

void BuildScreen(GameObject& screens) {
    GameObject& screen = wb::BuildStretched(screens, "TutorialScreen").GetGameObject();
    sw::Background(screen, 820, 300);
    auto& back = sw::BackButton(screen);
    back.GetGameObject().AddComponent<BackKeyTarget>();
    sw::Text(screen, "Title", "How to Play", 100, {900, 150}, {0, 800}, sw::GOLD, true);

    // The y values are centres. Cards 330 high at 480 and 120 leave 30 between them, and the box
    // of lines below, 480 high at -320, begins 35 under the second card.
    Card(screen, "Arrows", "TutorialArrows", {300, 280}, "The arrows",
         "Every row and column has an arrow at each end. Tap one to send in a token, or tap the cell "
         "where it would stop.",
         480);
    Card(screen, "Sliding", "TutorialSlide", {300, 280}, "The sliding",
         "A token slides along its line until it meets another token or the far edge. An arrow whose "
         "first cell is taken is closed.",
         120);

    GameObject& lines = sw::Box(screen, "Lines", {980, 480}, {0, -320}, sw::SHEET).GetGameObject();
    sw::Text(lines, "Title", "Four in a line wins", 54, {900, 80}, {0, 180}, sw::GOLD, true);
    // The first string serves both as sprite name and as object name; the second is the visible
    // caption and, with "Caption" added, the name of its text object.
    const std::array<std::pair<const char*, const char*>, 3> kinds{
        {{"TutorialLineVertical", "Vertically"},
         {"TutorialLineHorizontal", "Horizontally"},
         {"TutorialLineDiagonal", "Diagonally"}}};
    // The bound repeats the array's size, so a fourth kind needs a change here and narrower
    // spacing too.
    for (int i = 0; i < 3; ++i) {
        // Gives -310, 0 and 310. Captions 300 wide then stand 10 apart, and the outer ones end at
        // 460, inside the box's half width of 490.
        const float x = -310.0f + 310.0f * static_cast<float>(i);
        sw::Picture(lines, kinds[static_cast<std::size_t>(i)].first, kinds[static_cast<std::size_t>(i)].first,
                    {240, 240}, {x, 10});
        sw::Text(lines, std::string(kinds[static_cast<std::size_t>(i)].second) + "Caption",
                 kinds[static_cast<std::size_t>(i)].second, 40, {300, 60}, {x, -160},
                 SceneColors::LIGHT_TEXT);
    }
    sw::Text(screen, "Hint", "Yellow is you. A draw comes when no arrow is open.", 40, {960, 90}, {0, -720},
             SceneColors::SOFT_TEXT)
        .SetWrap(true);
    screen.AddComponent<TutorialScreen>().SetBackButton(&back);
}

} // namespace

void TutorialBuilder::Build(GameObject& screens, GameObject& windows) {
    BuildScreen(screens);
    BuildWindow(windows);
}

} // namespace game
