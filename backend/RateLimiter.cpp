#include "backend/RateLimiter.h"

#include <algorithm>

namespace backend {

std::int64_t RateLimiter::Next(std::int64_t& due, const RateRule& rule, std::int64_t nowMs) {
    // A bucket of `Burst` calls that fills by one every interval: a call is allowed while the time of
    // a full bucket lies less than `Burst` intervals ahead.
    const auto from = std::max(due, nowMs);
    const auto slack = static_cast<std::int64_t>(std::max(1, rule.Burst) - 1) * rule.IntervalMs;
    if (from - nowMs > slack)
        return from - slack - nowMs;
    due = from + rule.IntervalMs;
    return 0;
}

std::int64_t RateLimiter::Take(const std::string& key, const RateRule& rule, std::int64_t nowMs) {
    if (rule.IntervalMs <= 0)
        return 0;
    std::lock_guard lock(_mutex);
    if (_due.size() >= _sweepAt) {
        // Keys whose bucket is full again are as good as new; swept only when the table has doubled,
        // so a sweep's cost is shared by the calls since the last one.
        std::erase_if(_due, [nowMs](const auto& entry) { return entry.second <= nowMs; });
        _sweepAt = std::max(SWEEP_AT, 2 * _due.size());
    }
    auto& due = _due[key];
    return Next(due, rule, nowMs);
}

} // namespace backend
