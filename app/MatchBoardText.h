#pragma once
// The match board as automation scripts read it (expect-board, print-board): the notation of
// edgewise-cli, 'Y' the player's side (player 1 on one device), 'R' the opponent's, rows top first.
#include <string>

namespace game {

class MatchBoardText {
public:
    MatchBoardText() = delete;
    // Throws engine::AutomationError when the running scene has no match board.
    static std::string Read();
};

} // namespace game
