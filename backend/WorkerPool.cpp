/*
 * Runs jobs on a fixed set of threads that share one queue, with the mutex guarding both the queue
 * and the stop flag.
 */
#include "backend/WorkerPool.h"

#include <algorithm>

namespace backend {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i)
        _threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads)
        thread.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // Empty here means stopping; while jobs remain the loop goes on, which is how the
        // destructor drains the queue.
        if (_jobs.empty())
            return;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        // Released during the job, so other workers can take theirs.
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace backend
