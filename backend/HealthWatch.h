#pragma once
// Whether the store answers and takes writes, found by a probe on a thread of its own once a second,
// so that /health answers from memory (a game asks every two seconds) and no request waits for a
// probe. The log gets one line when the store turns unhealthy, with the reason, and one when it
// recovers.
#include "backend/Clock.h"
#include "backend/Store.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace backend {

class HealthWatch {
public:
    using LogSink = std::function<void(const std::string&)>;
    static constexpr int DEFAULT_INTERVAL_MS = 1000;

    // Probes once before returning, so the first answer is already a real one.
    HealthWatch(std::shared_ptr<Store> store, std::shared_ptr<Clock> clock, LogSink log,
                int intervalMs = DEFAULT_INTERVAL_MS);
    ~HealthWatch();
    HealthWatch(const HealthWatch&) = delete;
    HealthWatch& operator=(const HealthWatch&) = delete;

    StoreHealth Last() const;

private:
    void ProbeOnce();
    void Watch();

    std::shared_ptr<Store> _store;
    std::shared_ptr<Clock> _clock;
    LogSink _log;
    int _intervalMs;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    bool _reported = false; // the last state logged was unhealthy
    StoreHealth _last;
    std::thread _thread;
};

} // namespace backend
