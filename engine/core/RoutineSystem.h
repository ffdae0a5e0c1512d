#pragma once
// The routines of one world (World::GetSystem<RoutineSystem>()): starts them, resumes the ready ones
// after every Update, and stops them with their component's object. See engine/core/Routine.h.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class World;

namespace detail {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, ScaledTime, RealTime, Until, While, Operation, Routine };
    Kind kind = Kind::None;
    long frame = 0;  // the frame it suspended in: frames and seconds resume on a later one
    double time = 0; // the clock reading to reach
    std::function<bool()> condition;
    AsyncOperationPtr operation;
    std::weak_ptr<RoutineState> routine;
};

// One started routine: the stack of bodies it runs (the started one at the bottom, the one that
// runs now on top). The stack owns every body on it.
struct RoutineState {
    RoutineSystem* system = nullptr;
    Handle<Component> owner;
    std::vector<RoutineFrame> stack;
    RoutineWait wait;
    bool executing = false; // a body of it, or its condition, is running now: stopping is deferred
    bool stopRequested = false;
    bool finished = false;
};

// The machinery's way into a body's promise.
struct RoutineAccess {
    static RoutineState*& State(RoutineFrame frame) { return frame.promise()._state; }
    static std::exception_ptr& Exception(RoutineFrame frame) { return frame.promise()._exception; }
    static std::exception_ptr& ChildException(RoutineFrame frame) { return frame.promise()._childException; }
};

} // namespace detail

class RoutineSystem {
public:
    explicit RoutineSystem(World& world);
    ~RoutineSystem();
    RoutineSystem(const RoutineSystem&) = delete;
    RoutineSystem& operator=(const RoutineSystem&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const std::shared_ptr<detail::RoutineState>& state);
    void StopAll(const Component& owner);
    // Routines started and not yet ended or stopped.
    size_t RunningCount() const;
    World& GetWorld() const { return _world; }

private:
    void ResumeReady();
    bool IsReady(detail::RoutineState& state) const;
    void Drive(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(detail::RoutineState& state);
    void Report(const detail::RoutineState& state, const std::exception_ptr& error) const;

    World& _world;
    std::vector<std::shared_ptr<detail::RoutineState>> _routines;
    SubscriptionBag _subscriptions;
};

} // namespace engine
