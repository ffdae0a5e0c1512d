#pragma once
// At most one toggle of the group is on: turning one on turns the others off. Unless switching off is
// allowed, a click on the toggle that is on leaves it on.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    std::vector<Toggle*> Toggles() const;
    // The toggle that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle, bool notify);

    bool _allowSwitchOff = false;
    std::vector<Handle<Toggle>> _toggles;
};

} // namespace engine::ui
