/*
 * Converts lengths in days down to milliseconds into ticks, and adds or subtracts lengths. Each
 * From method only picks its factor, while FromUnits does the rounding and the range test. A
 * result that does not fit a signed 64-bit count throws instead of wrapping.
 */
#include "game/core/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {
namespace {

TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
    // 1.5 seconds gives 15,000,000 ticks. NaN and infinity pass through the rounding and are
    // caught by the test below.
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // 2^63 itself does not fit, so the upper bound is exclusive.
    if (!std::isfinite(ticks) || ticks < -9.2233720368547758e18 || ticks >= 9.2233720368547758e18)
        throw std::out_of_range("TimeSpan: the length is too long to count in ticks");
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

} // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TICKS_PER_DAY);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TICKS_PER_HOUR);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TICKS_PER_MINUTE);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TICKS_PER_SECOND);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TICKS_PER_MILLISECOND);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t sum = 0;
    // The builtin reports overflow as its result, since overflowing a plain signed addition would
    // be undefined.
    if (__builtin_add_overflow(_ticks, other._ticks, &sum))
        throw std::out_of_range("TimeSpan: the sum is too long to count in ticks");
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &difference))
        throw std::out_of_range("TimeSpan: the difference is too long to count in ticks");
    return TimeSpan(difference);
}

} // namespace game
