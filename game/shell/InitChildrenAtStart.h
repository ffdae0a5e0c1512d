#pragma once
// A container of screens and windows that stay hidden until used. When the scene starts it shows
// every direct child for one frame, so that each runs its creation hook (registering its singleton)
// and its scene-start hook, and then hides them again.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class InitChildrenAtStart : public engine::Component {
protected:
    void Start() override;
    virtual engine::Routine SceneStartRoutine();
};

} // namespace game
