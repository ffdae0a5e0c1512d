#pragma once
// Builds the match screen over the board: the back button, the campaign level, the two turn panels
// (one shown at a time), the ranked turn bar, the wins against the current computer opponent and a
// line on how to play. Hidden until a match starts.
namespace engine {
class GameObject;
}

namespace game {

class GameView;

class GameViewBuilder {
public:
    static GameView& Build(engine::GameObject& parent);
};

} // namespace game
