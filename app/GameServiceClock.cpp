/*
 * Turns the game clock's ticks into whole milliseconds since the Unix epoch.
 */
#include "app/GameServiceClock.h"

#include "game/core/Clock.h"

namespace game {

std::int64_t GameServiceClock::NowMs() const {
    return (game::Clock::UtcNow().Ticks() - DateTime::UNIX_EPOCH_TICKS) / TimeSpan::TICKS_PER_MILLISECOND;
}

} // namespace game
