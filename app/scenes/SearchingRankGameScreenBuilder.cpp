/*
 * Lays out the ranked search screen as one stretched object under the given parent, then attaches
 * the behaviour component to that same object. The widgets come first because the component is
 * handed pointers to two of them, the cancel button and the animated text; the other widgets are
 * only decoration. The returned reference is to a component that lives on the screen object, so it
 * is good only as long as that object.
 */
#include "app/scenes/SearchingRankGameScreenBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "game/core/GameTexts.h"
#include "game/online/SearchingRankGameScreen.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

SearchingRankGameScreen& SearchingRankGameScreenBuilder::Build(GameObject& parent) {
    GameObject& screen = wb::BuildStretched(parent, "SearchingRankGameScreen").GetGameObject();
    sw::Background(screen, 700, 300);
    sw::Text(screen, "Title", "Ranked Match", 100, {900, 150}, {0, 700}, sw::GOLD, true);

    sw::Picture(screen, "Trophy", "Trophy", {300, 300}, {0, 250});
    // The tokens mirror each other about the trophy: it spans -150 to 150 and each token starts
    // 185 from the centre, which leaves a gap of 35.
    sw::Picture(screen, "YellowToken", "Tokens/YellowToken", {150, 150}, {-260, 250});
    sw::Picture(screen, "RedToken", "Tokens/RedToken", {150, 150}, {260, 250});
    // Left-aligned in a fixed box, so the dots grow to the right and the words never move.
    auto& text = sw::Text(screen, "SearchingText",
                          std::string(SearchingRankGameScreen::SEARCHING_OPPONENT_ANIM_TEXTS[0]), 60,
                          {800, 200}, {0, -80}, SceneColors::LIGHT_TEXT);
    text.SetWrap(true);
    text.SetAlignment(TextAnchor::MiddleLeft);
    sw::Text(screen, "Hint", "An online player of your level is on the way.", 44, {900, 130}, {0, -300},
             SceneColors::SOFT_TEXT)
        .SetWrap(true);

    auto& cancel = sw::TextButton(screen, "CancelButton", std::string(GameTexts::CANCEL_BUTTON), {600, 160},
                                  {0, -640}, "ButtonSecondary");
    cancel.GetGameObject().AddComponent<BackKeyTarget>();

    auto& search = screen.AddComponent<SearchingRankGameScreen>();
    SearchingRankGameScreen::Parts parts;
    parts.onBackButton = cancel.GetButton();
    parts.searchingOpponentText = &text;
    search.SetParts(parts);
    return search;
}

} // namespace game
