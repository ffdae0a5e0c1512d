#pragma once
// Covers the screen, loads the next scene in the background with its activation held back until it is
// ready, activates it and uncovers the screen. Lives in the start scene and survives the change.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/shell/Fader.h"

namespace game {

class SceneLoader : public Fader<SceneLoader> {
public:
    // Raised with the scene index when a scene has finished loading.
    engine::Event<int> OnSceneLoaded;

    void LoadScene(int sceneIndex);
    bool NextSceneIsLoading() const { return _nextSceneIsLoading; }

private:
    engine::Routine LoadRoutine(int sceneIndex);

    bool _nextSceneIsLoading = false;
};

} // namespace game
