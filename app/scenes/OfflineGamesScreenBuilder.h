#pragma once
// Builds the mode selection for matches on one device: "Two Players", then "Easy", "Medium" and "Hard"
// against the computer, and a back button. Hidden until the menu's "Offline" opens it.
namespace engine {
class GameObject;
}

namespace game {

class OfflineGamesScreen;

class OfflineGamesScreenBuilder {
public:
    static OfflineGamesScreen& Build(engine::GameObject& parent);
};

} // namespace game
