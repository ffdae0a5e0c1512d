/*
 * Lays out the mode selection under one stretched root and gathers its buttons in a Parts record
 * along the way. The shared widget helpers make the background, captions and buttons; the
 * two-player button also gets two token pictures, and the three strengths come out of one loop.
 * The OfflineGamesScreen component is added last and receives the finished record, so its buttons
 * exist by then.
 */
#include "app/scenes/OfflineGamesScreenBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "game/menu/OfflineGamesScreen.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/WidgetBuilders.h"

#include <array>

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

OfflineGamesScreen& OfflineGamesScreenBuilder::Build(GameObject& parent) {
    GameObject& screen = wb::BuildStretched(parent, "OfflineGamesScreen").GetGameObject();
    sw::Background(screen, 790, 380);
    OfflineGamesScreen::Parts parts;
    parts.backButton = &sw::BackButton(screen);
    // Escape presses this button too.
    parts.backButton->GetGameObject().AddComponent<BackKeyTarget>();
    sw::Text(screen, "Title", "Play Offline", 100, {900, 150}, {0, 700}, sw::GOLD, true);

    sw::Text(screen, "FriendCaption", "Take turns on this device", 46, {900, 70}, {0, 500},
             SceneColors::SOFT_TEXT);
    auto& pvp = sw::TextButton(screen, "TwoPlayersButton", "Two Players", {760, 170}, {0, 370});
    sw::Picture(pvp.GetGameObject(), "YellowToken", "Tokens/YellowToken", {84, 84}, {-290, 6});
    sw::Picture(pvp.GetGameObject(), "RedToken", "Tokens/RedToken", {84, 84}, {-230, 6});
    // The caption keeps clear of the two tokens.
    RectTransform::Ensure(pvp.GetLabel()->GetGameObject()).Stretch(200, 14, 60, 8);
    parts.pvpModeButton = pvp.GetButton();

    sw::Text(screen, "ComputerCaption", "Against the computer", 46, {900, 70}, {0, 160},
             SceneColors::SOFT_TEXT);
    const std::array<const char*, 3> names{"Easy", "Medium", "Hard"};
    for (int i = 0; i < 3; ++i) {
        // Rows step down by 190: Easy at 20, Medium at -170, Hard at -360. With buttons 160 high
        // that leaves gaps of 30.
        const float y = 20.0f - 190.0f * static_cast<float>(i);
        auto& button = sw::TextButton(screen, std::string(names[i]) + "Button", names[i], {760, 160}, {0, y},
                                      "ButtonSecondary");
        // One star per strength, at the right end of the button.
        for (int s = 0; s <= i; ++s)
            sw::Picture(button.GetGameObject(), "Star" + std::to_string(s + 1), "Star", {64, 64},
                        {300.0f - 62.0f * static_cast<float>(s), 6});
        // The index ties caption, row, star count and slot together: 0 is Easy with one star, 2 is
        // Hard with three. Reordering the names would move the captions but not the stars.
        parts.difficultyButtons[static_cast<size_t>(i)] = button.GetButton();
    }
    sw::Text(screen, "Hint", "Four of your tokens in a line win.\nYellow moves first.", 44, {900, 160},
             {0, -700}, SceneColors::SOFT_TEXT)
        .SetWrap(true);

    auto& offline = screen.AddComponent<OfflineGamesScreen>();
    offline.SetParts(parts);
    return offline;
}

} // namespace game
