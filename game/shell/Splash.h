#pragma once
// The start scene's only behaviour: wait the splash time, then ask the scene loader for the game scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Splash : public engine::Component {
public:
    static constexpr int GAME_SCENE_INDEX = 1;

    float SplashTime() const { return _splashTime; }
    void SetSplashTime(float seconds) { _splashTime = seconds; }

protected:
    void Start() override;

private:
    engine::Routine Run();

    float _splashTime = 3.0f;
};

} // namespace game
