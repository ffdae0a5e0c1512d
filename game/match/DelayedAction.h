#pragma once
// A one-shot delay on scaled game time that can be paused and cancelled: an interval followed by a
// callback, in one tween sequence.
#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace game {

class DelayedAction {
public:
    DelayedAction() = default;
    DelayedAction(const DelayedAction&) = delete;
    DelayedAction& operator=(const DelayedAction&) = delete;
    ~DelayedAction() { Kill(); }

    // Replaces any delay scheduled before. With a target the delay dies with it, callback unrun.
    engine::tween::SequencePtr ScheduleDelayedAction(float time, std::function<void()> callback,
                                                     engine::Trackable* target = nullptr);
    // Cancels without running the callback.
    void Kill();
    void Pause();
    void Unpause();
    bool IsScheduled() const { return sequence && sequence->IsActive(); }
    bool IsPaused() const { return IsScheduled() && sequence->IsPaused(); }

    engine::tween::SequencePtr sequence;
};

} // namespace game
