#pragma once
// Turns the Escape key into a tap on the back button of whatever is in front: of every active
// BackKeyTarget whose button would take a tap now (shown, not transparent, interactable) and every open
// window (BackKeyWindow), the one drawn last. A back button wins, and a window without one in front
// takes Escape itself (a popup closes), so Escape never reaches what lies behind a popup or a window.
// Nothing happens when nothing in front has a back button (the main menu), nor while the loading
// spinner waits in front of everything.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace game {

class BackKeyWindow;

class BackKeyHandler : public engine::Component {
public:
    // The button Escape would press now, or null (also when an open window without one is in front).
    engine::ui::Button* FrontBackButton() const;
    // Presses it; false when there was none.
    bool PressBack();

protected:
    void Update() override;

private:
    // What Escape reaches: a back button, or an open window with none in front.
    struct Front {
        engine::ui::Button* button = nullptr;
        BackKeyWindow* window = nullptr;
    };
    Front FindFront() const;
};

} // namespace game
