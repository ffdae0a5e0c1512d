#pragma once
// What the computer's search answers: the arrow to play (none when no arrow is open) and its score.
#include "game/core/Move.h"

#include <optional>

namespace game {

struct SearchResult {
    std::optional<Move> move;
    float score = 0;

    bool operator==(const SearchResult&) const = default;
};

} // namespace game
