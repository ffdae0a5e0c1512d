#include "engine/core/RoutineSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// Clock readings sum float frame times in a double: a deadline counts as reached within this much,
// so a wait of exactly N frames does not slip to N + 1 on rounding.
constexpr double TIME_TOLERANCE = 1e-5;

std::string OwnerName(const detail::RoutineState& state) {
    const Component* owner = state.owner.Get();
    return owner ? owner->GetGameObject().Path() : std::string("(destroyed)");
}
} // namespace

RoutineSystem::RoutineSystem(World& world) : _world(world) {
    _subscriptions += world.OnAfterUpdate.Subscribe([this] { ResumeReady(); });
    _subscriptions += world.OnComponentDeactivated.Subscribe([this](Component* c) { StopAll(*c); });
    _subscriptions += world.OnComponentDestroyed.Subscribe([this](Component* c) { StopAll(*c); });
}

RoutineSystem::~RoutineSystem() {
    // The world's objects are gone by now, and their routines with them; this is a last sweep.
    auto routines = std::move(_routines);
    for (auto& state : routines)
        Finish(*state);
}

RoutineHandle RoutineSystem::Start(Component& owner, Routine routine) {
    if (!routine.IsValid())
        throw std::invalid_argument("StartRoutine: the routine was already started or awaited");
    if (owner.IsDestroyed() || !owner.GetGameObject().ActiveInHierarchy()) {
        Log::Error("Routine not started: '{}' is {}", owner.GetGameObject().Path(),
                   owner.IsDestroyed() ? "destroyed" : "inactive");
        return {};
    }
    auto state = std::make_shared<detail::RoutineState>();
    state->system = this;
    state->owner = &owner;
    RoutineFrame frame = routine.Release();
    detail::RoutineAccess::State(frame) = state.get();
    state->stack.push_back(frame);
    _routines.push_back(state);
    Drive(state); // up to its first wait, like a plain call
    return RoutineHandle(state);
}

void RoutineSystem::Stop(const std::shared_ptr<detail::RoutineState>& state) {
    if (!state || state->finished)
        return;
    state->stopRequested = true;
    // A running body cannot be destroyed under its own feet; its driver finishes it at its next wait.
    if (!state->executing)
        Finish(*state);
}

void RoutineSystem::StopAll(const Component& owner) {
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto state = _routines[i];
        if (!state->finished && state->owner.Get() == &owner)
            Stop(state);
    }
}

size_t RoutineSystem::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](auto& s) { return !s->finished; }));
}

void RoutineSystem::ResumeReady() {
    // Routines started during this pass wait for the next one.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        auto state = _routines[i];
        if (state->finished || state->executing)
            continue;
        const Component* owner = state->owner.Get();
        if (!owner || owner->IsDestroyed() || !owner->GetGameObject().ActiveInHierarchy()) {
            Stop(state);
            continue;
        }
        bool ready = false;
        state->executing = true; // a condition may stop its own routine
        try {
            ready = IsReady(*state);
        } catch (...) {
            Report(*state, std::current_exception());
            state->stopRequested = true;
        }
        state->executing = false;
        if (state->stopRequested)
            Finish(*state);
        else if (ready)
            Drive(state);
    }
    std::erase_if(_routines, [](auto& s) { return s->finished; });
}

bool RoutineSystem::IsReady(detail::RoutineState& state) const {
    using Kind = detail::RoutineWait::Kind;
    const Clock& clock = _world.GetClock();
    const auto& wait = state.wait;
    switch (wait.kind) {
    case Kind::None:
        return true;
    case Kind::Frame:
        return clock.frameCount > wait.frame;
    case Kind::ScaledTime:
        return clock.frameCount > wait.frame && clock.time + TIME_TOLERANCE >= wait.time;
    case Kind::RealTime:
        return clock.frameCount > wait.frame && clock.unscaledTime + TIME_TOLERANCE >= wait.time;
    case Kind::Until:
        return wait.condition();
    case Kind::While:
        return !wait.condition();
    case Kind::Operation:
        return wait.operation->IsDone();
    case Kind::Routine: {
        auto other = wait.routine.lock();
        return !other || other->finished;
    }
    }
    return true;
}

// The trampoline: resumes the body on top of the stack until the run waits, ends or is stopped.
// A body that awaits another pushes it and suspends; one that ends is popped and its parent resumed
// here, so however many nested routines start and end within one frame, the C++ stack stays flat.
void RoutineSystem::Drive(const std::shared_ptr<detail::RoutineState>& state) {
    state->executing = true;
    while (!state->stopRequested && !state->stack.empty()) {
        RoutineFrame top = state->stack.back();
        state->wait = {};
        top.resume();
        if (state->stopRequested)
            break;
        if (!top.done()) {
            if (state->stack.back() != top)
                continue; // it awaited a nested routine: run that now
            break;        // waiting
        }
        std::exception_ptr error = std::exchange(detail::RoutineAccess::Exception(top), nullptr);
        state->stack.pop_back();
        top.destroy();
        if (state->stack.empty()) {
            if (error)
                Report(*state, error);
            break;
        }
        detail::RoutineAccess::ChildException(state->stack.back()) = error;
    }
    state->executing = false;
    if (state->stopRequested || state->stack.empty())
        Finish(*state);
}

void RoutineSystem::Finish(detail::RoutineState& state) {
    state.finished = true;
    state.stopRequested = true;
    state.wait = {};
    // Innermost first: each body's locals go before those of the body that awaited it.
    while (!state.stack.empty()) {
        RoutineFrame frame = state.stack.back();
        state.stack.pop_back();
        frame.destroy();
    }
}

void RoutineSystem::Report(const detail::RoutineState& state, const std::exception_ptr& error) const {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine on '{}' stopped by an exception: {}", OwnerName(state), what);
}

} // namespace engine
