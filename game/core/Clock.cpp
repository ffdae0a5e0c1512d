/*
 * Answers time requests from one mutex-guarded state that is either stopped at a stored tick count
 * or running as system time plus a shift. Set and UseSystemClock choose the mode and both clear
 * the shift, while Advance changes whichever value the current mode uses. Now goes through UtcNow,
 * so both follow the same state.
 */
#include "game/core/Clock.h"

#include <chrono>
#include <mutex>

namespace game {
namespace {

struct ClockState {
    std::mutex lock;
    bool stopped = false;
    std::int64_t stoppedTicks = 0;
    std::int64_t shiftTicks = 0;
};

ClockState& GetClockState() {
    static ClockState state;
    return state;
}

// One tick is 100 ns, so 1.5 s since the Unix epoch adds 15,000,000 to UNIX_EPOCH_TICKS.
std::int64_t SystemTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UNIX_EPOCH_TICKS +
           std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since)
               .count();
}

} // namespace

DateTime Clock::UtcNow() {
    ClockState& s = GetClockState();
    std::lock_guard guard(s.lock);
    if (s.stopped)
        return DateTime(s.stoppedTicks, DateTimeKind::Utc);
    return DateTime(SystemTicks() + s.shiftTicks, DateTimeKind::Utc);
}

DateTime Clock::Now() {
    return UtcNow().ToLocalTime();
}

void Clock::Set(DateTime moment) {
    const std::int64_t ticks = moment.ToUniversalTime().Ticks();
    ClockState& s = GetClockState();
    std::lock_guard guard(s.lock);
    s.stopped = true;
    s.stoppedTicks = ticks;
    s.shiftTicks = 0;
}

// Shifts add up: advancing a running clock by 60 and then 30 minutes leaves it 90 minutes ahead.
void Clock::Advance(TimeSpan span) {
    ClockState& s = GetClockState();
    std::lock_guard guard(s.lock);
    if (s.stopped)
        s.stoppedTicks = (DateTime(s.stoppedTicks) + span).Ticks();
    else
        s.shiftTicks = (TimeSpan(s.shiftTicks) + span).Ticks();
}

void Clock::UseSystemClock() {
    ClockState& s = GetClockState();
    std::lock_guard guard(s.lock);
    s.stopped = false;
    s.shiftTicks = 0;
}

bool Clock::IsStopped() {
    ClockState& s = GetClockState();
    std::lock_guard guard(s.lock);
    return s.stopped;
}

} // namespace game
