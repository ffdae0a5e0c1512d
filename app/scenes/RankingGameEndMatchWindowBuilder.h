#pragma once
// Builds the result window of a ranked match: the title, the ranking points and the crystals won, both
// doubled, and "Continue", which pays and goes back to the menu.
namespace engine {
class GameObject;
}

namespace game {

class RankingGameEndMatchWindow;

class RankingGameEndMatchWindowBuilder {
public:
    static RankingGameEndMatchWindow& Build(engine::GameObject& parent);
};

} // namespace game
