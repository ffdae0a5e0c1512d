/*
 * Turns each co_await in a routine body into a record of what the run is waiting for. An awaiter's
 * await_suspend writes that record into the RoutineState shared by all bodies of the run, and
 * RoutineSystem reads it after each Update to decide whether to resume. Nested routines are pushed
 * on the run's stack instead. A coroutine frame has one owner at a time: the Routine, then an
 * awaiter or the run's stack, and handing it over empties the previous holder.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/RoutineSystem.h"
#include "engine/core/World.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// The state pointer is set by RoutineSystem::Start or RoutineAwaiter::await_suspend before a body
// first runs, so it is there whenever that body reaches a wait.
detail::RoutineState& StateOf(RoutineFrame frame) {
    return *detail::RoutineAccess::State(frame);
}
const Clock& ClockOf(const detail::RoutineState& state) {
    return state.system->GetWorld().GetClock();
}

// NaN is refused because a deadline of NaN never compares as reached, and the routine would wait
// for ever.
float CheckedSeconds(float seconds) {
    if (std::isnan(seconds))
        throw std::invalid_argument("a routine waited a NaN number of seconds");
    // A wait computed as "until then" may come out slightly negative: it is then just a frame.
    return seconds < 0 ? 0.0f : seconds;
}

// Checked when the wait is made, so the error surfaces in the code that passed the empty function,
// not at a later poll.
std::function<bool()> CheckedCondition(std::function<bool()> condition) {
    if (!condition)
        throw std::invalid_argument("a routine waited on an empty condition");
    return condition;
}
} // namespace

// ---- Routine

Routine::Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}

// A body still held here was never started, so nobody else would destroy it; it goes before the
// new one is taken over.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_frame)
            _frame.destroy();
        _frame = std::exchange(other._frame, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_frame)
        _frame.destroy();
}

// The caller becomes the owner and must destroy the frame or put it on a run's stack; this
// object's destructor then does nothing.
RoutineFrame Routine::Release() {
    return std::exchange(_frame, {});
}

// ---- waits

bool NextFrame::await_suspend(RoutineFrame frame) const {
    auto& state = StateOf(frame);
    state.wait = {};
    state.wait.kind = detail::RoutineWait::Kind::Frame;
    // The run is ready once frameCount exceeds this. A routine started during Update of frame 10
    // is thus not resumed by the pass that follows in frame 10, but in frame 11.
    state.wait.frame = ClockOf(state).frameCount;
    return true;
}

Seconds::Seconds(float seconds) : _seconds(CheckedSeconds(seconds)) {}

bool Seconds::await_suspend(RoutineFrame frame) const {
    auto& state = StateOf(frame);
    const Clock& clock = ClockOf(state);
    state.wait = {};
    state.wait.kind = detail::RoutineWait::Kind::ScaledTime;
    state.wait.frame = clock.frameCount;
    // At time 2.0 a wait of 0.5 is due at 2.5. The frame recorded above still applies, so a wait
    // of 0 takes one frame.
    state.wait.time = clock.time + _seconds;
    return true;
}

SecondsRealtime::SecondsRealtime(float seconds) : _seconds(CheckedSeconds(seconds)) {}

bool SecondsRealtime::await_suspend(RoutineFrame frame) const {
    auto& state = StateOf(frame);
    const Clock& clock = ClockOf(state);
    state.wait = {};
    state.wait.kind = detail::RoutineWait::Kind::RealTime;
    state.wait.frame = clock.frameCount;
    // Same rule as Seconds, measured on the unscaled clock; IsReady must compare against the same
    // clock.
    state.wait.time = clock.unscaledTime + _seconds;
    return true;
}

WaitUntil::WaitUntil(std::function<bool()> condition) : _condition(CheckedCondition(std::move(condition))) {}

bool WaitUntil::await_suspend(RoutineFrame frame) {
    auto& state = StateOf(frame);
    state.wait = {};
    state.wait.kind = detail::RoutineWait::Kind::Until;
    // Moving is fine here: await_ready has already made its call, and from now on the condition is
    // polled from the wait record. No frame is recorded, so the next pass may find it true within
    // the same frame.
    state.wait.condition = std::move(_condition);
    return true;
}

WaitWhile::WaitWhile(std::function<bool()> condition) : _condition(CheckedCondition(std::move(condition))) {}

bool WaitWhile::await_suspend(RoutineFrame frame) {
    auto& state = StateOf(frame);
    state.wait = {};
    state.wait.kind = detail::RoutineWait::Kind::While;
    state.wait.condition = std::move(_condition);
    return true;
}

bool detail::SuspendOnOperation(RoutineFrame frame, AsyncOperationPtr operation) {
    auto& state = StateOf(frame);
    state.wait = {};
    state.wait.kind = RoutineWait::Kind::Operation;
    // The record shares ownership, so the operation stays alive while the run waits on it.
    state.wait.operation = std::move(operation);
    return true;
}

// ---- nested routines

RoutineAwaiter::RoutineAwaiter(Routine routine) : _child(routine.Release()) {}

// Emptying the source keeps two awaiters from destroying the same child.
RoutineAwaiter::RoutineAwaiter(RoutineAwaiter&& other) noexcept
    : _child(std::exchange(other._child, {})), _parent(std::exchange(other._parent, {})) {}

RoutineAwaiter::~RoutineAwaiter() {
    if (_child)
        _child.destroy(); // never handed over
}

// Never ready, since a child body has not run at all yet. The exception is raised inside the
// awaiting body, which may catch it.
bool RoutineAwaiter::await_ready() const {
    if (!_child)
        throw std::logic_error("a routine awaited a routine that was already started or awaited");
    return false;
}

// The child goes on top of the run's stack; the run's driver resumes it next, from its own loop, so
// a child that ends at once costs no stack depth.
bool RoutineAwaiter::await_suspend(RoutineFrame parent) {
    // Kept for await_resume, which looks up the child's exception in the parent's promise.
    _parent = parent;
    auto& state = StateOf(parent);
    // The child joins the parent's run, so its own waits suspend the whole stack and stopping the
    // run stops both.
    detail::RoutineAccess::State(_child) = &state;
    state.wait = {};
    // From here the stack owns the child and the destructor must leave it alone. The driver
    // notices the changed top and resumes the child.
    state.stack.push_back(std::exchange(_child, {}));
    return true;
}

void RoutineAwaiter::await_resume() {
    // The driver stores the child's error, or null, before resuming the parent. Taking it out
    // clears the slot, so it is thrown once only.
    if (auto error = std::exchange(detail::RoutineAccess::ChildException(_parent), nullptr))
        std::rethrow_exception(error);
}

// ---- handles

bool RoutineHandle::IsRunning() const {
    // An expired state means the system has dropped the run. A routine that stops itself still
    // counts as running until its next wait.
    auto state = _state.lock();
    return state && !state->finished;
}

void RoutineHandle::Stop() {
    if (auto state = _state.lock())
        state->system->Stop(state);
}

bool HandleAwaiter::await_suspend(RoutineFrame frame) {
    auto& state = StateOf(frame);
    auto target = _handle._state.lock();
    if (target.get() == &state) {
        _self = true; // would never end: reported by await_resume instead
        // Returning false resumes the body at once, and await_resume then throws into it.
        return false;
    }
    state.wait = {};
    state.wait.kind = detail::RoutineWait::Kind::Routine;
    state.wait.routine = target;
    return true;
}

void HandleAwaiter::await_resume() const {
    if (_self)
        throw std::logic_error("a routine awaited its own handle");
}

// ---- entry points

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return owner.GetWorld().GetSystem<RoutineSystem>().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void StopAllRoutines(Component& owner) {
    // Without a routine system in this world there is nothing to stop.
    if (auto* system = owner.GetWorld().FindSystem<RoutineSystem>())
        system->StopAll(owner);
}

} // namespace engine
