#pragma once
// The ways the game changes a control group: windows lock theirs while closed, so touches pass
// through them to what lies below.
#include "engine/ui/ControlGroup.h"

namespace game {

class ControlGroupExtensions {
public:
    ControlGroupExtensions() = delete;

    // Not interactable and transparent to input.
    static void LockGroup(engine::ui::ControlGroup& group) { ChangeGroupState(group, false); }
    // Interactable and catching input.
    static void UnlockGroup(engine::ui::ControlGroup& group) { ChangeGroupState(group, true); }
    static void ChangeGroupState(engine::ui::ControlGroup& group, bool state) {
        group.SetInteractable(state);
        group.SetBlocksRaycasts(state);
    }
    static void SetAlpha(engine::ui::ControlGroup& group, float alpha) { group.SetAlpha(alpha); }
};

} // namespace game
