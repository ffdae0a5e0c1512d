#pragma once
// The one-button popup. Touching outside it counts as confirming: its action runs (a daily reward is
// collected, for instance).
#include "game/shell/PopupWindow.h"

namespace game {

class OKPopupWindow : public PopupWindow<OKPopupWindow> {
protected:
    void ForceCloseWindow() override { ConfirmAndCloseWindow(); }
};

} // namespace game
