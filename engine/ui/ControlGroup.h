#pragma once
// One alpha, interactable flag and input-blocking flag for an element and everything under it. The
// effective values for an object combine every enabled group on it and above it: alphas multiply, the
// flags are and-ed; a group that ignores parent groups stops the walk upwards after itself.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class ControlGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Effective values for `object` from the groups on it and its ancestors (1 / true without any).
    static float EffectiveAlpha(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine::ui
