#pragma once
// The service's idea of "now", in milliseconds since 1970-01-01 UTC. Tests set it to walk a board over
// midnight, Monday or the 1st without waiting.
#include <atomic>
#include <cstdint>
#include <memory>

namespace backend {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;

    // The system's wall clock.
    static std::shared_ptr<Clock> System();
};

// A clock that stands still until told otherwise.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t nowMs) : _nowMs(nowMs) {}
    std::int64_t NowMs() const override { return _nowMs.load(); }
    void Set(std::int64_t nowMs) { _nowMs.store(nowMs); }
    void Advance(std::int64_t ms) { _nowMs.fetch_add(ms); }

private:
    std::atomic<std::int64_t> _nowMs;
};

} // namespace backend
