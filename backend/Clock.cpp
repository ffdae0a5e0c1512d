/*
 * Reads the system's wall clock through one shared object without state, created at the first
 * request and kept until the program ends.
 */
#include "backend/Clock.h"

#include <chrono>

namespace backend {

namespace {
class SystemClock : public Clock {
public:
    std::int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};
} // namespace

std::shared_ptr<Clock> Clock::System() {
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace backend
