/*
 * Assembles the ranked result window from a stretched root, a backdrop and a sheet, and collects
 * the pieces the window works with in a Parts record. The result, score and reward texts start
 * empty, while the caption and the button's text are fixed here. The window component sits on the
 * root, not on the sheet, and gets the record after its widgets exist.
 */
#include "app/scenes/RankingGameEndMatchWindowBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

RankingGameEndMatchWindow& RankingGameEndMatchWindowBuilder::Build(GameObject& parent) {
    GameObject& root = wb::BuildStretched(parent, "RankingGameEndMatchWindow").GetGameObject();
    root.AddComponent<ControlGroup>();
    auto& backdrop = wb::BuildStretched(root, "Backdrop").GetGameObject().AddComponent<Image>();
    backdrop.SetColor(sw::BACKDROP);

    auto& sheet = sw::Box(root, "Sheet", {1040, 640}, {0, RankingGameEndMatchWindow::PANEL_REST_Y},
                          Color::White(), "WindowPanel");
    GameObject& panel = sheet.GetGameObject();
    RankingGameEndMatchWindow::Parts parts;
    // The sheet's rectangle is handed over apart from the root, so it can be moved while the
    // backdrop stays.
    parts.panel = &RectTransform::Ensure(panel);
    sw::Text(panel, "Caption", "Ranked match", 44, {700, 70}, {0, 250}, sw::MUTED_INK);
    parts.matchResultText =
        &sw::Text(panel, "MatchResultText", "", 100, {800, 140}, {0, 160}, SceneColors::INK, true);
    sw::Picture(panel, "PointsIcon", "Icons/RankingPoints", {80, 80}, {-330, 50});
    // The icon covers x -370 to -290 and this box -270 to 370, so widening it by more than 40
    // would run it into the icon.
    parts.scoreText = &sw::Text(panel, "ScoreText", "", 58, {640, 90}, {50, 50}, SceneColors::INK);
    parts.scoreText->SetWrap(false);
    parts.rewardText = &sw::Text(panel, "RewardText", "", 58, {700, 90}, {0, -50}, SceneColors::INK);
    parts.backButton = &sw::TextButton(panel, "BackButton", "Continue", {420, 150}, {0, -200});
    parts.backButton->GetGameObject().AddComponent<BackKeyTarget>();

    auto& window = root.AddComponent<RankingGameEndMatchWindow>();
    window.SetParts(parts);
    return window;
}

} // namespace game
