#pragma once
// The program's scenes by index: 0 the start scene (splash and scene loader), 1 the game scene, 2 the
// gallery of the interface toolkit (opened directly with --gallery).
#include <functional>

namespace engine {
class World;
}

namespace game {

class Scenes {
public:
    static constexpr int START = 0;
    static constexpr int GAME = 1;
    static constexpr int GALLERY = 2;

    using BuildHook = std::function<void(int sceneIndex)>;

    Scenes() = delete;

    // Registers every scene's builder; `beforeBuild`, when set, runs as a scene starts being built.
    static void RegisterAll(engine::World& world, BuildHook beforeBuild = {});
};

} // namespace game
