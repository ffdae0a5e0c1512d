#pragma once
// The start scene: the splash (the game's logo for three seconds) and the scene loader that covers the
// screen, loads the game scene behind the cover and uncovers it.
//
//   Main Camera
//   SceneLoader            canvas drawn above everything, control group (alpha 0), SceneLoader
//     Cover                full-screen image
//   Splash                 canvas with the interface scaler set-up, Splash
//     Glow, Logo, Tagline    (the sky is the camera's background)
namespace engine {
class World;
}

namespace game {

class StartSceneBuilder {
public:
    static constexpr float SPLASH_SECONDS = 3.0f;
    // The loader's cover is drawn above every other canvas.
    static constexpr int LOADER_SORTING_ORDER = 1000;

    StartSceneBuilder() = delete;
    static void Build(engine::World& world);
};

} // namespace game
