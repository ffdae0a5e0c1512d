#include "game/match/TutorialScreen.h"

#include "game/shell/ButtonExtensions.h"
#include "game/menu/MainMenuScreen.h"

namespace game {

void TutorialScreen::Start() {
    if (IsDuplicate())
        return;
    if (auto* back = _backButton.Get())
        ButtonExtensions::RegisterButton(*back, [this] { OnBack(); });
}

void TutorialScreen::OnBack() {
    if (MainMenuScreen* menu = MainMenuScreen::Instance())
        menu->TurnOnScreen();
    TurnOffScreen();
}

} // namespace game
