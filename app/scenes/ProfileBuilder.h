#pragma once
// The player's profile in the game scene: the PlayerManager object (built first, so the profile is
// loaded before any other creation hook asks for it).
//
//   PlayerManager
namespace engine {
class World;
}

namespace game {

class ProfileBuilder {
public:
    ProfileBuilder() = delete;
    // Call inside the scene's creation batch, before the other managers.
    static void Build(engine::World& world);
};

} // namespace game
