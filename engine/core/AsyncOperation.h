#pragma once
// Work that finishes on a later frame: scene loads, web requests, backend calls.
// Completion is always reported on the main thread, from the world's frame loop.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return _done; }
    float Progress() const { return _progress; }

    // Runs `fn` when the operation completes; at once if it already has.
    void OnCompleted(std::function<void()> fn) {
        if (_done) {
            fn();
            return;
        }
        _callbacks.push_back(std::move(fn));
    }

protected:
    void SetProgress(float p) { _progress = p; }
    void Complete() {
        if (_done) return;
        _done = true;
        _progress = 1.0f;
        auto callbacks = std::move(_callbacks);
        _callbacks.clear();
        for (auto& fn : callbacks) fn();
    }

private:
    bool _done = false;
    float _progress = 0.0f;
    std::vector<std::function<void()>> _callbacks;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace engine
