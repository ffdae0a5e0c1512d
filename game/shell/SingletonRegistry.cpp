/*
 * Fetches the registry from the world's systems, keeping no static copy.
 */
#include "game/shell/SingletonRegistry.h"

#include "engine/core/World.h"

namespace game {

SingletonRegistry& SingletonRegistry::Of(engine::World& world) {
    return world.GetSystem<SingletonRegistry>();
}

} // namespace game
