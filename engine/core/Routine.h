#pragma once
// Routines: C++20 coroutines that run on a component across frames.
//
//     Routine Blink(float seconds) {
//         co_await Seconds(seconds);        // scaled time
//         co_await NextFrame();
//         co_await WaitUntil([this] { return _ready; });
//         auto op = co_await world.LoadSceneAsync(1); // any AsyncOperation
//         co_await Other();                 // runs inside this routine, stops with it
//     }
//     RoutineHandle h = StartRoutine(*this, Blink(0.5f));
//
// A started routine runs at once up to its first wait, then is resumed by its world right after every
// Update (World::OnAfterUpdate), in start order. It stops when it ends, when stopped through its handle
// or StopAllRoutines, and when its component's object is deactivated or destroyed (not when only the
// component is disabled). An exception escaping a routine is logged and stops that routine only.
//
// Only the waits below can be awaited inside a routine. The body may use `this` of its component:
// the routine never outlives its component, except for the code between a call that destroys the
// component at once and the routine's next wait, which must not touch it any more.
#include "engine/core/AsyncOperation.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

class Component;
class RoutinePromise;
class RoutineSystem;
using RoutineFrame = std::coroutine_handle<RoutinePromise>;

namespace detail {
struct RoutineState;
struct RoutineAccess;
} // namespace detail

// What a routine's body returns. Holds the body until it is started or awaited; move-only.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False once started or awaited (or when default-made).
    bool IsValid() const { return static_cast<bool>(_frame); }

private:
    friend class RoutinePromise;
    friend class RoutineSystem;
    friend class RoutineAwaiter;
    explicit Routine(RoutineFrame frame) : _frame(frame) {}
    RoutineFrame Release();

    RoutineFrame _frame;
};

// ---- waits. Each has a user-declared constructor (never an aggregate: see design notes on g++ 12),
// and suspends with a `bool await_suspend`, so a chain of routines never grows the stack.

// Resumes on the next frame.
class NextFrame {
public:
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(RoutineFrame frame) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame at which `seconds` of scaled time have passed (at least one frame later).
class Seconds {
public:
    explicit Seconds(float seconds);
    bool await_ready() const noexcept { return false; }
    bool await_suspend(RoutineFrame frame) const;
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// As Seconds, in real time: unaffected by the time scale.
class SecondsRealtime {
public:
    explicit SecondsRealtime(float seconds);
    bool await_ready() const noexcept { return false; }
    bool await_suspend(RoutineFrame frame) const;
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// Goes on at once when the condition holds already, else on the first frame at which it holds.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition);
    bool await_ready() const { return _condition(); }
    bool await_suspend(RoutineFrame frame);
    void await_resume() const noexcept {}

private:
    std::function<bool()> _condition;
};

// Goes on as soon as the condition no longer holds.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> condition);
    bool await_ready() const { return !_condition(); }
    bool await_suspend(RoutineFrame frame);
    void await_resume() const noexcept {}

private:
    std::function<bool()> _condition;
};

namespace detail {
bool SuspendOnOperation(RoutineFrame frame, AsyncOperationPtr operation);
}

// Awaiting an asynchronous operation goes on at once if it is done, else on the first frame at
// which it is; the await answers the operation.
template <class T>
requires std::derived_from<T, AsyncOperation>
class OperationAwaiter {
public:
    explicit OperationAwaiter(std::shared_ptr<T> operation);
    bool await_ready() const { return _operation->IsDone(); }
    bool await_suspend(RoutineFrame frame) { return detail::SuspendOnOperation(frame, _operation); }
    std::shared_ptr<T> await_resume() const noexcept { return _operation; }

private:
    std::shared_ptr<T> _operation;
};

// Awaiting a Routine runs it inside the awaiting one, at once: the awaiting routine goes on when it
// ends, and an exception escaping it comes out of the co_await.
class RoutineAwaiter {
public:
    explicit RoutineAwaiter(Routine routine);
    RoutineAwaiter(RoutineAwaiter&& other) noexcept;
    RoutineAwaiter(const RoutineAwaiter&) = delete;
    RoutineAwaiter& operator=(const RoutineAwaiter&) = delete;
    RoutineAwaiter& operator=(RoutineAwaiter&&) = delete;
    ~RoutineAwaiter();
    bool await_ready() const;
    bool await_suspend(RoutineFrame parent);
    void await_resume();

private:
    RoutineFrame _child;
    RoutineFrame _parent;
};

// A started routine. Empty when the start was refused. Copies refer to the same routine.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // Neither ended nor stopped.
    bool IsRunning() const;
    // Stops it; from inside itself, at its next wait.
    void Stop();

private:
    friend class RoutineSystem;
    friend class HandleAwaiter;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : _state(std::move(state)) {}

    std::weak_ptr<detail::RoutineState> _state;
};

// Awaiting a handle waits until that (separately started) routine ends or is stopped.
class HandleAwaiter {
public:
    explicit HandleAwaiter(RoutineHandle handle) : _handle(std::move(handle)) {}
    bool await_ready() const { return !_handle.IsRunning(); }
    bool await_suspend(RoutineFrame frame);
    void await_resume() const;

private:
    RoutineHandle _handle;
    bool _self = false;
};

class RoutinePromise {
public:
    Routine get_return_object() { return Routine(RoutineFrame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    // Only these can be awaited: anything else would suspend with nobody to resume it.
    NextFrame await_transform(NextFrame wait) { return wait; }
    Seconds await_transform(Seconds wait) { return wait; }
    SecondsRealtime await_transform(SecondsRealtime wait) { return wait; }
    WaitUntil await_transform(WaitUntil wait) { return wait; }
    WaitWhile await_transform(WaitWhile wait) { return wait; }
    RoutineAwaiter await_transform(Routine&& routine) { return RoutineAwaiter(std::move(routine)); }
    HandleAwaiter await_transform(RoutineHandle handle) { return HandleAwaiter(std::move(handle)); }
    template <class T>
    requires std::derived_from<T, AsyncOperation> OperationAwaiter<T>
    await_transform(std::shared_ptr<T> operation) {
        return OperationAwaiter<T>(std::move(operation));
    }

private:
    friend struct detail::RoutineAccess;

    detail::RoutineState* _state = nullptr; // the run this body belongs to, once started or awaited
    std::exception_ptr _exception;          // escaped this body
    std::exception_ptr _childException;     // escaped a routine this body awaited
};

template <class T>
requires std::derived_from<T, AsyncOperation>
OperationAwaiter<T>::OperationAwaiter(std::shared_ptr<T> operation) : _operation(std::move(operation)) {
    if (!_operation)
        throw std::invalid_argument("a routine awaited a null operation");
}

// Starts `routine` on `owner` (see the top of this file). Refused, with an error in the log and an
// empty handle, when the owner's object is not active in the hierarchy or the owner is destroyed.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle& handle);
void StopAllRoutines(Component& owner);

} // namespace engine
