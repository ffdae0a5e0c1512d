/*
 * Creates the object that carries the player's profile manager, inside a creation batch of its
 * own.
 */
#include "app/scenes/ProfileBuilder.h"

#include "engine/core/World.h"
#include "game/profile/PlayerManager.h"

namespace game {

void ProfileBuilder::Build(engine::World& world) {
    engine::World::CreationBatch batch(world);
    world.CreateObject("PlayerManager").AddComponent<PlayerManager>();
}

} // namespace game
