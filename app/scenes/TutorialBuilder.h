#pragma once
// Builds the tutorial: the window of the guided first match (its caption panel over the board, the
// "Tap to continue" prompt, the skip button and the touch blocker) and the how-to-play screen opened
// from the menu; points the match's tutorial slot at the window.
namespace engine {
class GameObject;
}

namespace game {

class TutorialBuilder {
public:
    // The window goes into the windows canvas (under the result windows), the screen among the screens.
    static void Build(engine::GameObject& screens, engine::GameObject& windows);
};

} // namespace game
