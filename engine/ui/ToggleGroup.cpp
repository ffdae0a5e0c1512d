/*
 * Tracks member toggles through handles and, when one reports being on, switches the rest off
 * through Toggle::Set. Toggles join and leave by Toggle::SetGroup, and a group being destroyed
 * clears its members' link to it.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

// Builds a new list, so loops over it keep their iterators when a listener changes the membership.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : _toggles)
        if (auto* toggle = t.Get())
            out.push_back(toggle);
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn())
            return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles())
        t->Set(false, notify);
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::none_of(_toggles.begin(), _toggles.end(), [&](auto& h) { return h.Get() == &toggle; }))
        _toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also drops handles that have become empty.
    std::erase_if(_toggles, [&](auto& h) { return !h || h.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Toggles())
        if (t != &toggle)
            t->Set(false, notify);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : Toggles())
        t->_group = nullptr;
    _toggles.clear();
}

} // namespace engine::ui
