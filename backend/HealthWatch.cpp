/*
 * Probes the store once on the constructing thread, then repeatedly on its own thread, keeping the
 * latest result under a mutex for Last() to copy.
 */
#include "backend/HealthWatch.h"

#include <chrono>

namespace backend {

HealthWatch::HealthWatch(std::shared_ptr<Store> store, std::shared_ptr<Clock> clock, LogSink log,
                         int intervalMs)
    : _store(std::move(store)), _clock(std::move(clock)), _log(std::move(log)), _intervalMs(intervalMs) {
    ProbeOnce();
    _thread = std::thread([this] { Watch(); });
}

HealthWatch::~HealthWatch() {
    {
        // Set under the mutex, so Watch() cannot miss the wake between testing the flag and
        // sleeping.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

StoreHealth HealthWatch::Last() const {
    std::lock_guard lock(_mutex);
    return _last;
}

void HealthWatch::ProbeOnce() {
    // Probed before locking, so a slow store does not hold up Last().
    auto health = _store->Probe(_clock->NowMs());
    std::lock_guard lock(_mutex);
    // While unhealthy, a changed reason is logged again.
    if (!health.Healthy() && (!_reported || health.Problem != _last.Problem))
        _log("store unhealthy: " + health.Problem);
    else if (health.Healthy() && _reported)
        _log("store healthy again");
    _reported = !health.Healthy();
    _last = std::move(health);
}

void HealthWatch::Watch() {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, std::chrono::milliseconds(_intervalMs), [this] { return _stopping; })) {
        // ProbeOnce() locks this same non-recursive mutex.
        lock.unlock();
        ProbeOnce();
        lock.lock();
    }
}

} // namespace backend
