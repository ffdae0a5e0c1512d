#pragma once
// A control on the board whose click is a move (an arrow, a cell): it tells the click sound on its
// object of each click and whether the move was a correct one, so the sound needs to know nothing of
// the board.
#include "engine/core/Event.h"

#include <functional>

namespace game {

class IMoveClickSource {
public:
    virtual ~IMoveClickSource() = default;
    // `onClick(isCorrectMove)` runs for each click while the subscription lives.
    [[nodiscard]] virtual engine::Subscription SubscribeMoveClick(std::function<void(bool)> onClick) = 0;
};

} // namespace game
