#pragma once
// The embedded online service's clock: it reads the game's clock (game::Clock), so that moving the
// game's time (--clock-offset, a script's advance-clock, a test) moves the service's server time with
// it, and the two never disagree about the day. Read from the service's threads: game::Clock is safe
// from any thread.
#include "backend/Clock.h"

namespace game {

class GameServiceClock : public backend::Clock {
public:
    std::int64_t NowMs() const override;
};

} // namespace game
