#include "game/shell/InitChildrenAtStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void InitChildrenAtStart::Start() {
    engine::StartRoutine(*this, SceneStartRoutine());
}

engine::Routine InitChildrenAtStart::SceneStartRoutine() {
    // Handles: a child may be destroyed during its frame (a duplicate singleton, for instance).
    std::vector<engine::Handle<engine::GameObject>> children;
    for (engine::GameObject* child : GetGameObject().Children())
        children.emplace_back(child);
    for (auto& child : children)
        if (child)
            child->SetActive(true);
    co_await engine::NextFrame();
    for (auto& child : children)
        if (child)
            child->SetActive(false);
}

} // namespace game
