#pragma once
// The game's one clock: every part that needs the current date and time asks here (or through
// DateTime::UtcNow / DateTime::Now), so tests can stop it, set it and move it forward.
//
// By default it reads the system clock. Set() stops it at a moment; Advance() moves a stopped clock, or
// shifts a running one. UseSystemClock() goes back to the plain system clock. Safe from any thread.
#include "game/core/DateTime.h"
#include "game/core/TimeSpan.h"

namespace game {

class Clock {
public:
    Clock() = delete;

    static DateTime UtcNow();
    // UtcNow() in the device's local time.
    static DateTime Now();

    // Stops the clock at `moment` (converted to universal time).
    static void Set(DateTime moment);
    static void Advance(TimeSpan span);
    static void UseSystemClock();
    static bool IsStopped();
};

} // namespace game
