#include "app/scenes/ResultViewBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"
#include "game/match/ResultView.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

ResultView& ResultViewBuilder::Build(GameObject& parent) {
    GameObject& root = wb::BuildStretched(parent, "ResultView").GetGameObject();
    root.AddComponent<ControlGroup>();
    // Dims the match a little and keeps taps off the board; it closes nothing.
    auto& backdrop = wb::BuildStretched(root, "Backdrop").GetGameObject().AddComponent<Image>();
    backdrop.SetColor(sw::BACKDROP);

    auto& sheet =
        sw::Box(root, "Sheet", {1040, 540}, {0, ResultView::PANEL_REST_Y}, Color::White(), "WindowPanel");
    GameObject& panel = sheet.GetGameObject();
    ResultView::Parts parts;
    parts.panel = &RectTransform::Ensure(panel);
    parts.trophy = &sw::Picture(panel, "Trophy", "Trophy", {170, 170}, {-390, 120});
    parts.resultText = &sw::Text(panel, "ResultText", "", 92, {640, 130}, {0, 165}, SceneColors::INK, true);
    parts.resultText->SetBestFit(true, 40, 92);
    parts.lineText = &sw::Text(panel, "LineText", "", 46, {780, 70}, {0, 80}, sw::MUTED_INK);
    // One line: "No line of four, and no move left" is made smaller, never wrapped into the outcome.
    parts.lineText->SetWrap(false);
    parts.lineText->SetBestFit(true, wb::MIN_TEXT_SIZE, 46);
    parts.rewardText = &sw::Text(panel, "RewardText", "", 56, {700, 80}, {0, 0}, SceneColors::INK);
    const float buttonsY = -160;
    parts.playAgainButton =
        &sw::TextButton(panel, "PlayAgainButton", "Play Again", {400, 150}, {-200, buttonsY});
    parts.nextLevelButton =
        &sw::TextButton(panel, "NextLevelButton", "Next Level", {380, 150}, {0, buttonsY});
    parts.backToMainMenuButton =
        &sw::TextButton(panel, "BackButton", "Menu", {300, 150}, {200, buttonsY}, "ButtonSecondary");
    parts.backToMainMenuButton->GetGameObject().AddComponent<BackKeyTarget>();
    // In the tutorial too the outcome stays above the line that won it ("Four on a diagonal").
    parts.tutorialResultTextYPos = 165;

    auto& view = root.AddComponent<ResultView>();
    view.SetParts(parts);
    return view;
}

} // namespace game
