#pragma once
// Widens the orthographic camera so that the whole board fits the screen width; never zooms in.
#include "engine/render/Camera.h"
#include "game/shell/Singleton.h"

namespace game {

class CameraSizeController : public Singleton<CameraSizeController> {
public:
    float BoardWidth() const { return _boardWidth; }
    void SetBoardWidth(float worldUnits) { _boardWidth = worldUnits; }

    float GetCameraHeight() const;
    float GetCameraWidth() const;

protected:
    // Its own creation hook only: found by lookup on first use, and it stays with its scene.
    void Awake() override;

private:
    float Aspect() const;

    float _boardWidth = 8.0f;
    engine::Handle<engine::render::Camera> _cam;
};

} // namespace game
