/*
 * Keeps the popup container across scene loads and turns the first save failure it can show into
 * an OK popup.
 */
#include "game/shell/PopupsCanvas.h"

#include "engine/core/World.h"
#include "game/core/GameTexts.h"
#include "game/shell/OKPopupWindow.h"

namespace game {

void PopupsCanvas::Awake() {
    GetWorld().DontDestroyOnLoad(&GetGameObject());
}

void PopupsCanvas::OnDestroy() {
    _saveFailed.Reset();
    InitChildrenAtStart::OnDestroy();
}

void PopupsCanvas::OnSaveFailed(const std::string& why) {
    if (_toldSaveFailure)
        return;
    OKPopupWindow* popup = OKPopupWindow::Instance();
    if (!popup)
        return;
    // Set only once a popup was found, so a failure without one leaves the next free to try.
    _toldSaveFailure = true;
    popup->ShowPopup(Message("", std::string(GameTexts::SAVE_FAILED_POPUP_BODY) + why, "OK"));
}

} // namespace game
