/*
 * Registers the scene builders with the world, each wrapped so that building runs in a fixed
 * order: the optional hook with the scene's index, the builder itself, then the click sounds,
 * which need the controls to exist.
 */
#include "app/scenes/Scenes.h"

#include "app/scenes/GalleryBuilder.h"
#include "app/scenes/GameSceneBuilder.h"
#include "app/scenes/StartSceneBuilder.h"
#include "engine/core/World.h"
#include "game/shell/ButtonClickSound.h"

namespace game {

void Scenes::RegisterAll(engine::World& world, BuildHook beforeBuild) {
    auto wrap = [beforeBuild](int index, void (*build)(engine::World&)) {
        // Captures by value, so the stored builder doesn't lean on locals of RegisterAll after it
        // has returned.
        return [beforeBuild, index, build](engine::World& w) {
            if (beforeBuild)
                beforeBuild(index);
            build(w);
            // Every control of the scene clicks, whoever built it.
            ButtonClickSound::AttachToScene(w);
        };
    };
    world.RegisterScene(START, "Start", wrap(START, &StartSceneBuilder::Build));
    world.RegisterScene(GAME, "Game", wrap(GAME, &GameSceneBuilder::Build));
    world.RegisterScene(GALLERY, "Gallery", wrap(GALLERY, &GalleryBuilder::Build));
}

} // namespace game
