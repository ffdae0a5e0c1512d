/*
 * Runs the delay as a routine, so Start does not block, and loads nothing without a loader
 * instance.
 */
#include "game/shell/Splash.h"

#include "game/shell/SceneLoader.h"

namespace game {

void Splash::Start() {
    engine::StartRoutine(*this, Run());
}

engine::Routine Splash::Run() {
    co_await engine::Seconds(_splashTime);
    if (SceneLoader* loader = SceneLoader::Instance())
        loader->LoadScene(GAME_SCENE_INDEX);
}

} // namespace game
