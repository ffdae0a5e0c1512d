#pragma once
// Builds the search for a ranked opponent: the title, a trophy between the two sides' tokens, the
// animated "Searching for opponent" text, and "Cancel" (also Escape).
namespace engine {
class GameObject;
}

namespace game {

class SearchingRankGameScreen;

class SearchingRankGameScreenBuilder {
public:
    static SearchingRankGameScreen& Build(engine::GameObject& parent);
};

} // namespace game
