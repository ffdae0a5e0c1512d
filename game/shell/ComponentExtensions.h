#pragma once
// Shortcuts on a component's scene object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class ComponentExtensions {
public:
    ComponentExtensions() = delete;

    // Shows or hides the component's object.
    static void SetActive(engine::Component& component, bool state) {
        component.GetGameObject().SetActive(state);
    }
    // The component's object is on `layer`.
    static bool CompareLayer(const engine::Component& component, int layer) {
        return component.GetGameObject().Layer() == layer;
    }
};

} // namespace game
