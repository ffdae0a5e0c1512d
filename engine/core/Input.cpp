/*
 * Looks the input system up through the world on every call instead of caching it.
 */
#include "engine/core/Input.h"

#include "engine/core/World.h"

namespace engine {

InputSystem& Input::System() {
    return World::Require().GetSystem<InputSystem>();
}

} // namespace engine
