/*
 * Connects the tutorial pictures with the main menu. The back button is wired once at start, and
 * going back turns the menu on before this screen turns off.
 */
#include "game/match/TutorialScreen.h"

#include "game/shell/ButtonExtensions.h"
#include "game/shell/IMainMenu.h"

namespace game {

void TutorialScreen::Start() {
    if (IsDuplicate())
        return;
    if (auto* back = _backButton.Get())
        ButtonExtensions::RegisterButton(*back, [this] { OnBack(); });
}

void TutorialScreen::OnBack() {
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->TurnOnScreen();
    TurnOffScreen();
}

} // namespace game
