#pragma once
// A button whose look follows whether it may be pressed: a refresh combines the caller's state with
// the registered conditions and, when the object has a control group, greys the button out (alpha
// 0.65, not interactable) or restores it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"

#include <functional>

namespace game {

class ButtonWithControlGroup : public engine::Component {
public:
    // The button on the same object, found on first use.
    engine::ui::Button* GetButton();
    // The control group on the same object, found on first use; null when it has none.
    engine::ui::ControlGroup* GetControlGroup();

    // Adds a condition to the activity check; with several, the last one registered decides.
    void RegisterButtonActivityFunc(std::function<bool()> func);
    // Active = state and the condition (true without one).
    void RefreshButtonState(bool state);

private:
    engine::Handle<engine::ui::Button> _button;
    engine::Handle<engine::ui::ControlGroup> _controlGroup;
    bool _controlGroupLooked = false;
    engine::MulticastFunc<bool()> _buttonShouldBeActive;
    engine::SubscriptionBag _conditions;
};

} // namespace game
