#pragma once
// Builds the match-found screen: the title, the two nicknames one above the other with "vs" between,
// the toss coin (two faces and the two halves of its rim) and the line that says who starts.
namespace engine {
class GameObject;
}

namespace game {

class MatchFoundScreen;

class MatchFoundScreenBuilder {
public:
    static MatchFoundScreen& Build(engine::GameObject& parent);
};

} // namespace game
