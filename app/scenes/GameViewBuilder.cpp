/*
 * Lays out the match screen as one stretched object and collects pointers to its live pieces in a
 * GameView::Parts, which the GameView component receives at the end. Two file-local helpers build
 * the turn panels and the ranked clock, each fitting its own component with the children it
 * drives. Text that changes starts empty or at "0"; only widgets the view needs go into the parts.
 * Sizes and positions are in units of the reference screen, three times a 360 x 640 phone, with y
 * growing upwards.
 */
#include "app/scenes/GameViewBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/match/GameView.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

constexpr Color YELLOW_EDGE = Color::FromRGBA8(255, 200, 58);
constexpr Color RED_EDGE = Color::FromRGBA8(240, 84, 96);
constexpr float MIN_FONT_SIZE = 36;

// A panel naming whose turn it is, the side's token beside the name and a strip of its colour below.
TurnPanel& BuildTurnPanel(GameObject& parent, const std::string& name, const std::string& token,
                          bool tokenLeft, Color edge) {
    // Both sides' panels use this same size and place, so they cover each other exactly and only
    // one should be visible at a time.
    auto& panel = sw::Box(parent, name, {860, 170}, {0, 660}, SceneColors::PANEL);
    GameObject& object = panel.GetGameObject();
    // The strip sits flush with the panel's bottom: its centre at -79 less half its height, 6,
    // gives -85, which is half of 170.
    sw::Box(object, "Edge", {860, 12}, {0, -79}, edge);
    auto& picture = sw::Picture(object, "Token", token, {116, 116}, {tokenLeft ? -350.0f : 350.0f, 4});
    auto& text = sw::Text(object, "TurnText", "", 64, {600, 140}, {0, 4}, SceneColors::LIGHT_TEXT, true);
    // No smaller than 12 px on a 360 x 640 phone (a third of the reference size).
    text.SetBestFit(true, MIN_FONT_SIZE, 64);
    // The component goes on the panel object itself, so hiding that object hides the token, the
    // name and the strip together.
    auto& turnPanel = object.AddComponent<TurnPanel>();
    turnPanel.SetCurrentTurnText(&text);
    turnPanel.SetTokenImage(&picture);
    return turnPanel;
}

// The slider sizes the Fill rectangle, while TimeSliderUI gets the image on that same rectangle;
// both work on one object. The fill area of 780 x 24 inside 800 x 40 leaves a rim of 10 at the
// sides and 8 above and below.
TimeSliderUI& BuildTimer(GameObject& parent) {
    GameObject& object = wb::BuildRect(parent, "TimeSlider", {800, 40}, {0, 535}).GetGameObject();
    auto& slider = object.AddComponent<Slider>();
    // A clock to watch, not a control to drag.
    slider.SetInteractable(false);
    auto& background = sw::Box(object, "Background", {800, 40}, {}, Color::White(), "SliderBackground");
    (void)background;
    auto& fillArea = wb::BuildRect(object, "FillArea", {780, 24});
    auto& fill = wb::BuildStretched(fillArea.GetGameObject(), "Fill");
    auto& fillImage = fill.GetGameObject().AddComponent<Image>();
    fillImage.SetRaycastTarget(false);
    slider.SetFillRect(&fill);
    auto& timer = object.AddComponent<TimeSliderUI>();
    timer.SetSliderFillImage(&fillImage);
    return timer;
}

} // namespace

GameView& GameViewBuilder::Build(GameObject& parent) {
    GameObject& screen = wb::BuildStretched(parent, "GameView").GetGameObject();
    GameView::Parts parts;
    parts.backToMenuButton = &sw::BackButton(screen);
    // Marks this button as one that the Escape key can press while its screen is in front.
    parts.backToMenuButton->GetGameObject().AddComponent<BackKeyTarget>();
    parts.campaignLevelText = &sw::Text(screen, "LevelText", "", 64, {560, 100}, {0, 850}, sw::GOLD, true);
    parts.playerTurnPanel =
        &BuildTurnPanel(screen, "PlayerTurnPanel", "Tokens/YellowToken", true, YELLOW_EDGE);
    parts.opponentTurnPanel =
        &BuildTurnPanel(screen, "OpponentTurnPanel", "Tokens/RedToken", false, RED_EDGE);
    parts.timeSliderUI = &BuildTimer(screen);

    // The two lines share the panel without touching: the upper one spans 3 to 73 and the lower
    // one -78 to 2, both within the panel's half height of 85.
    auto& wins = sw::Box(screen, "WinsCounterPanel", {860, 170}, {0, -600}, SceneColors::PANEL);
    auto& winsAgainst = sw::Text(wins.GetGameObject(), "WinsAgainstText", "", 46, {820, 70}, {0, 38},
                                 SceneColors::LIGHT_TEXT);
    auto& winsCount =
        sw::Text(wins.GetGameObject(), "WinsCountText", "0", 64, {820, 80}, {0, -38}, sw::GOLD, true);
    auto& winsPanel = wins.GetGameObject().AddComponent<WinsCounterPanel>();
    winsPanel.SetTexts(&winsAgainst, &winsCount);
    parts.winsCounterPanel = &winsPanel;

    // This wording is fixed, so no pointer to the label is kept in the parts.
    sw::Text(screen, "Hint", "Tap an arrow or an empty cell. Keys: arrows to aim, Enter to play.", 36,
             {1000, 110}, {0, -800}, SceneColors::SOFT_TEXT)
        .SetWrap(true);

    auto& view = screen.AddComponent<GameView>();
    view.SetParts(parts);
    return view;
}

} // namespace game
