/*
 * Holds an on/off state and passes each change to a graphic, the group and the listeners, in that
 * order. Clicks and setters go through Set, and joining a group while on also switches off the
 * group's other toggles.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // Repeating the current value stops here, with no event and no group call.
    if (value == _isOn)
        return;
    _isOn = value;
    RefreshGraphic();
    // The others of the group go off first, so listeners see the group settled.
    if (_isOn)
        if (auto* group = _group.Get())
            group->TurnedOn(*this, notify);
    if (notify)
        OnValueChanged.Invoke(_isOn);
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (auto* g = _graphic.Get())
        g->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = _group.Get())
        old->Unregister(*this);
    _group = group;
    if (group) {
        group->Register(*this);
        if (_isOn)
            group->TurnedOn(*this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable())
        return;
    // In a group that forbids switching off, only the click is held back; SetIsOn(false) still
    // works.
    if (_isOn)
        if (auto* group = _group.Get(); group && !group->AllowSwitchOff())
            return;
    SetIsOn(!_isOn);
}

void Toggle::OnDestroy() {
    if (auto* group = _group.Get())
        group->Unregister(*this);
}

} // namespace engine::ui
