#include "game/shell/SceneLoader.h"

#include "engine/core/World.h"

namespace game {

void SceneLoader::LoadScene(int sceneIndex) {
    _nextSceneIsLoading = true;
    engine::Handle<SceneLoader> self(this);
    FadeIn()->OnComplete([self, sceneIndex] {
        if (self)
            engine::StartRoutine(*self.Get(), self->LoadRoutine(sceneIndex));
    });
}

engine::Routine SceneLoader::LoadRoutine(int sceneIndex) {
    co_await engine::NextFrame();
    auto operation = GetWorld().LoadSceneAsync(sceneIndex);
    operation->SetAllowSceneActivation(false);
    while (!operation->IsDone()) {
        if (operation->Progress() >= 0.9f) {
            operation->SetAllowSceneActivation(true);
            _nextSceneIsLoading = false;
        }
        co_await engine::NextFrame();
    }
    // A second request made while this one was finishing keeps the cover up for its own load.
    if (!_nextSceneIsLoading)
        FadeOut();
    OnSceneLoaded.Invoke(sceneIndex);
}

} // namespace game
