/*
 * Combines the caller's state with registered conditions and shows the result through the object's
 * control group.
 */
#include "game/shell/ButtonWithControlGroup.h"

#include "engine/core/GameObject.h"
#include "game/core/Constants.h"

namespace game {

engine::ui::Button* ButtonWithControlGroup::GetButton() {
    if (!_button)
        _button = GetComponent<engine::ui::Button>();
    return _button.Get();
}

engine::ui::ControlGroup* ButtonWithControlGroup::GetControlGroup() {
    // An empty handle is looked up again on the next call, so a group added later is still found.
    if (!_controlGroupLooked || !_controlGroup) {
        _controlGroup = GetComponent<engine::ui::ControlGroup>();
        _controlGroupLooked = true;
    }
    return _controlGroup.Get();
}

void ButtonWithControlGroup::RegisterButtonActivityFunc(std::function<bool()> func) {
    if (func)
        _conditions.Add(_buttonShouldBeActive.Subscribe(std::move(func)));
}

void ButtonWithControlGroup::RefreshButtonState(bool state) {
    // A false state skips the conditions altogether; with a true one and no condition, value_or
    // gives true.
    const bool active = state && _buttonShouldBeActive.Invoke().value_or(true);
    if (auto* group = GetControlGroup()) {
        group->SetInteractable(active);
        group->SetAlpha(active ? Constants::ENABLED_GROUP_ALPHA : Constants::DISABLED_GROUP_ALPHA);
    }
}

} // namespace game
