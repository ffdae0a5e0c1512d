#pragma once
// A scene loading in the background. Progress stops at 0.9 until activation is allowed; the scene
// then replaces the current one at the end of a frame and the operation completes.
#include "engine/core/AsyncOperation.h"

namespace engine {

class World;

class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(int sceneIndex) : _sceneIndex(sceneIndex) {}

    int SceneIndex() const { return _sceneIndex; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

private:
    friend class World;
    int _sceneIndex;
    bool _allowActivation = true;
    int _framesLoaded = 0;
};

} // namespace engine
