/*
 * Works out alpha, interactability and ray blocking for an object by walking from it up through
 * its parents. ForEachGroup supplies the enabled groups nearest first, and the three static
 * queries fold them into a result that starts from 1 or true.
 */
#include "engine/ui/ControlGroup.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine::ui {

namespace {

// Calls `visit` for every enabled group that applies to `object`, nearest first; stops when `visit`
// returns false or a group ignores its parents.
template <class Visit> void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (ControlGroup* group : o->GetComponents<ControlGroup>()) {
            if (!group->Enabled())
                continue;
            if (!visit(*group))
                return;
            // The stop waits until the object's remaining groups have been visited, so their order
            // on the object does not matter; a disabled group cannot stop the walk.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop)
            return;
    }
}

} // namespace

void ControlGroup::SetAlpha(float alpha) {
    // NaN becomes 0, fully transparent.
    _alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha);
}

float ControlGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const ControlGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool ControlGroup::IsInteractable(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const ControlGroup& g) {
        result = g.Interactable();
        return result;
    });
    return result;
}

bool ControlGroup::BlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const ControlGroup& g) {
        result = g.BlocksRaycasts();
        return result;
    });
    return result;
}

} // namespace engine::ui
