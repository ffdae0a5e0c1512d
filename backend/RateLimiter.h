#pragma once
// Rate limits kept in this process's memory, for a store that no other process shares (SQLite). Each
// key has the time at which its bucket would be full again (the "theoretical arrival time" of the
// generic cell rate algorithm): one number a key, no timer, and a key at rest costs nothing once it is
// swept away.
#include "backend/Store.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class RateLimiter {
public:
    // 0 when the call may go ahead (and is counted), otherwise the milliseconds until it may.
    std::int64_t Take(const std::string& key, const RateRule& rule, std::int64_t nowMs);

    // The arithmetic of one key, shared with the Redis store's script: `due` is the key's time of a
    // full bucket (0 when unknown); returns the wait, and the new `due` when the call goes ahead.
    static std::int64_t Next(std::int64_t& due, const RateRule& rule, std::int64_t nowMs);

private:
    static constexpr std::size_t SWEEP_AT = 100'000;
    std::mutex _mutex;
    std::unordered_map<std::string, std::int64_t> _due;
    std::size_t _sweepAt = SWEEP_AT;
};

} // namespace backend
