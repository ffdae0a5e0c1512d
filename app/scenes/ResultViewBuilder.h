#pragma once
// Builds the result window of every match but a ranked one: a dimmed backdrop that leaves the board in
// sight, and a sheet that rises from the bottom with the outcome, the trophy of a win, the crystals won
// and the buttons "Play Again", "Next Level" and "Menu".
namespace engine {
class GameObject;
}

namespace game {

class ResultView;

class ResultViewBuilder {
public:
    static ResultView& Build(engine::GameObject& parent);
};

} // namespace game
