#pragma once
// Builds the campaign map: a title, a back button and a scrolling road of level medallions with a
// banner for each chapter. Hidden until the menu's "Campaign" opens it.
namespace engine {
class GameObject;
}

namespace game {

class LevelSelectionScreen;

class LevelSelectionScreenBuilder {
public:
    static LevelSelectionScreen& Build(engine::GameObject& parent);
};

} // namespace game
