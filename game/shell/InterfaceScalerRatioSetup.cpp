/*
 * Finds the scaler on waking and sets its match value from the screen's proportions; without a
 * scaler it does nothing.
 */
#include "game/shell/InterfaceScalerRatioSetup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiScreen.h"

namespace game {

void InterfaceScalerRatioSetup::Awake() {
    _interfaceScaler = GetComponent<engine::ui::CanvasScaler>();
    Apply();
}

void InterfaceScalerRatioSetup::Apply() {
    engine::ui::CanvasScaler* scaler = _interfaceScaler.Get();
    if (!scaler)
        return;
    const engine::Vec2 screen = engine::ui::UiScreen::Of(GetWorld()).Size();
    // 1536 x 2048 gives 1.33, below 1.78, so height is matched; 1080 x 2400 gives 2.22, so width
    // is.
    const bool widerThanFullHd = screen.y / screen.x < FULL_HD_RES.y / FULL_HD_RES.x;
    scaler->SetMatchWidthOrHeight(widerThanFullHd ? 1.0f : 0.0f);
}

} // namespace game
