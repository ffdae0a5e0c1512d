/*
 * Holds the tweens of one world and moves them whenever the world's OnAfterUpdate event fires.
 * Update and the kill methods walk a copy made by Live, and Sweep then drops killed and nested
 * tweens from the list itself. A nested tween is left to its sequence, whose pointer keeps it.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine::tween {

TweenManager::TweenManager(World& world) : _world(world) {
    _frame = world.OnAfterUpdate.Subscribe([this] {
        const Clock& clock = _world.GetClock();
        Update(clock.deltaTime, clock.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    // No callbacks here: handles held elsewhere simply become inactive.
    for (auto& t : _tweens)
        t->KillInternal(false);
}

TweenManager& TweenManager::Current() {
    return World::Require().GetSystem<TweenManager>();
}

void TweenManager::Add(const std::shared_ptr<Tween>& tween) {
    if (!tween)
        return;
    // A tween added during Update is not in that pass's copy and first plays in a later one.
    _tweens.push_back(tween);
}

std::vector<std::shared_ptr<Tween>> TweenManager::Live() const {
    std::vector<std::shared_ptr<Tween>> out;
    out.reserve(_tweens.size());
    for (auto& t : _tweens)
        if (!t->_killed && !t->_nested)
            out.push_back(t);
    return out;
}

void TweenManager::Sweep() {
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return t->_killed || t->_nested; });
}

void TweenManager::Update(float scaledSeconds, float unscaledSeconds) {
    // A snapshot: callbacks may create or kill tweens while this pass runs.
    for (auto& t : Live()) {
        // An earlier tween's callback may have killed or nested this one since the copy was made.
        if (t->_killed || t->_nested)
            continue;
        if (t->TargetDied()) {
            t->KillInternal(false);
            continue;
        }
        t->Advance(t->_unscaled ? unscaledSeconds : scaledSeconds);
        // Catches a target destroyed outside a callback, such as by a setter; Invoke handles the
        // callbacks.
        if (!t->_killed && t->TargetDied())
            t->KillInternal(false);
    }
    Sweep();
}

int TweenManager::KillTweensOf(const Trackable* target, bool complete) {
    if (!target)
        return 0;
    int count = 0;
    for (auto& t : Live()) {
        if (t->_killed || !t->Involves(target))
            continue;
        t->Kill(complete);
        // A sequence counts once, however many of its children involve the target.
        ++count;
    }
    Sweep();
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    for (auto& t : Live()) {
        if (t->_killed)
            continue;
        t->Kill(complete);
        ++count;
    }
    Sweep();
    return count;
}

bool TweenManager::IsTweening(const Trackable* target) const {
    if (!target)
        return false;
    return std::ranges::any_of(_tweens, [&](const std::shared_ptr<Tween>& t) {
        return !t->_killed && !t->_nested && t->Involves(target);
    });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::ranges::count_if(_tweens, [](const std::shared_ptr<Tween>& t) {
        // Leaves out tweens whose target died but which no pass has ended yet.
        return !t->_killed && !t->_nested && !t->TargetDied();
    }));
}

int KillTweensOf(const Trackable* target, bool complete) {
    // Without a world there is nothing to kill, so this answers 0 instead of going through
    // World::Require as TweenManager::Current does.
    World* world = World::Current();
    return world ? world->GetSystem<TweenManager>().KillTweensOf(target, complete) : 0;
}

} // namespace engine::tween
