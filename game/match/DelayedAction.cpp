/*
 * Wraps one tween sequence as a replaceable delay: scheduling kills the earlier sequence first,
 * and pausing or resuming does nothing when none is held.
 */
#include "game/match/DelayedAction.h"

namespace game {

engine::tween::SequencePtr DelayedAction::ScheduleDelayedAction(float time, std::function<void()> callback,
                                                                engine::Trackable* target) {
    Kill();
    auto created = engine::tween::Sequence::Create();
    created->AppendInterval(time).AppendCallback([callback = std::move(callback)] {
        // Calling an empty std::function would throw, so a missing callback just lets the delay
        // run out.
        if (callback)
            callback();
    });
    if (target)
        created->SetTarget(target);
    sequence = created;
    return created;
}

void DelayedAction::Kill() {
    if (!sequence)
        return;
    // Moved out first, so the member is already empty if killing the sequence leads back into this
    // method.
    auto killed = std::move(sequence);
    killed->Kill();
    if (killed->IsActive())
        killed->Kill();
}

void DelayedAction::Pause() {
    if (sequence)
        sequence->Pause();
}

void DelayedAction::Unpause() {
    if (sequence)
        sequence->Play();
}

} // namespace game
