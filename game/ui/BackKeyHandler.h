#pragma once
// Turns the Escape key into a tap on the back button of whatever is in front: of every active
// BackKeyTarget whose button would take a tap now (shown, not transparent, interactable), the one drawn
// last. Nothing happens when no screen in front has a back button (the main menu).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace game {

class BackKeyHandler : public engine::Component {
public:
    // The button Escape would press now, or null.
    engine::ui::Button* FrontBackButton() const;
    // Presses it; false when there was none.
    bool PressBack();

protected:
    void Update() override;
};

} // namespace game
