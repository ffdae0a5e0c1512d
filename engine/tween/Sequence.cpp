/*
 * Keeps tweens and callbacks on one time axis and drives them as a single tween. The building
 * calls put items into a list sorted by start time, and are refused once the sequence has started
 * or is inside another. While playing, Render turns the eased factor into a time, MoveTo cuts the
 * way there into stops, and the two step methods move the children straight to their local
 * positions. A child or callback may kill the sequence, so the playing code checks for that as it
 * goes.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::tween {

Sequence::Sequence() {
    SetEase(Ease::Linear);
}

std::shared_ptr<Sequence> Sequence::Create() {
    std::shared_ptr<Sequence> sequence(new Sequence());
    Register(sequence);
    return sequence;
}

// ---- building

void Sequence::PlaceItem(Item item) {
    auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    _duration = std::max(_duration, item.start + item.span);
    _items.insert(at, std::move(item));
}

void Sequence::Place(double at, const std::shared_ptr<Tween>& tween) {
    EnsureEditable("adding to a sequence");
    if (!tween)
        throw std::invalid_argument("cannot add a null tween to a sequence");
    // Longer cycles fail in EnsureEditable: once A is inside B, A is nested and accepts nothing
    // more.
    if (tween.get() == this)
        throw std::invalid_argument("a sequence cannot contain itself");
    if (tween->_nested)
        throw std::logic_error("the tween is already inside a sequence");
    if (tween->_killed)
        throw std::logic_error("cannot add a killed tween to a sequence");
    if (tween->_begun || tween->_delayElapsed > 0)
        throw std::logic_error("cannot add a tween that has already started to a sequence");
    if (tween->_loops < 0)
        throw std::invalid_argument("an endless tween cannot be put inside a sequence");
    if (!(at >= 0))
        throw std::invalid_argument("sequence times must be zero or positive");
    tween->_nested = true; // from now on the manager leaves it to this sequence
    _lastStart = at;
    // The delay becomes part of the start time, as children do not go through Advance. With 1 s
    // placed, appending a 2 s tween with a 0.5 s delay gives start 1.5 and a new end of 3.5, while
    // _lastStart becomes 1 for Join.
    PlaceItem(Item{at + tween->_delay, tween->FullDuration(), tween, nullptr});
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Place(_duration, tween);
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Place(_lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
    Place(atSeconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    EnsureEditable("AppendInterval");
    if (!(seconds >= 0))
        throw std::invalid_argument("a sequence interval must be zero or positive");
    // Just the end moves, so a Join after this still lines up with the last placed tween.
    _duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    EnsureEditable("PrependInterval");
    if (!(seconds >= 0))
        throw std::invalid_argument("a sequence interval must be zero or positive");
    for (auto& item : _items)
        item.start += seconds;
    _lastStart += seconds;
    _duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    PlaceCallback(_duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Callback callback) {
    PlaceCallback(atSeconds, std::move(callback));
    return *this;
}

void Sequence::PlaceCallback(double at, Callback callback) {
    EnsureEditable("adding a callback to a sequence");
    if (!callback)
        throw std::invalid_argument("a sequence callback must be callable");
    if (!(at >= 0))
        throw std::invalid_argument("sequence times must be zero or positive");
    // _lastStart is left alone: a Join after a callback goes to the last tween, not to the
    // callback.
    PlaceItem(Item{at, 0, nullptr, std::move(callback)});
}

// ---- state

bool Sequence::TargetDied() const {
    if (Tween::TargetDied())
        return true;
    return std::ranges::any_of(_items, [](const Item& i) { return i.tween && i.tween->TargetDied(); });
}

bool Sequence::Involves(const Trackable* target) const {
    if (Tween::Involves(target))
        return true;
    return std::ranges::any_of(_items, [&](const Item& i) { return i.tween && i.tween->Involves(target); });
}

bool Sequence::StillAlive() {
    if (Killed())
        return false;
    // A tween inside may have destroyed another one's target.
    if (TargetDied()) {
        KillInternal(false);
        return false;
    }
    return true;
}

void Sequence::KillChildren(bool fireCallbacks) {
    // KillInternal is called directly because Kill throws for a nested tween.
    for (auto& item : _items)
        if (item.tween)
            item.tween->KillInternal(fireCallbacks);
}

// ---- playing

void Sequence::Render(double factor) {
    // A factor outside 0..1 is held at the ends of the timeline.
    MoveTo(std::clamp(factor * _duration, 0.0, _duration));
}

void Sequence::Rewind() {
    // Latest first, so that the earliest tween of a value leaves its start value in place.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (Killed())
            return;
        if (it->tween && it->tween->_begun)
            it->tween->ResetToStart();
    }
    _time = 0;
    _fireAtStart = true;
}

void Sequence::MoveTo(double time) {
    const double from = _time;
    // Staying in place counts as forward, so a first frame at time 0 still fires the callbacks due
    // there.
    const bool forward = time >= from;
    // Stop at every start and end between here and there, so that tweens and callbacks run in time
    // order even when one frame jumps over several of them.
    std::vector<double> stops;
    for (const auto& item : _items) {
        for (double t : {item.start, item.start + item.span}) {
            if (forward ? (t > from && t < time) : (t < from && t > time))
                stops.push_back(t);
        }
    }
    if (forward)
        std::ranges::sort(stops);
    else
        std::ranges::sort(stops, std::greater<>());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // With items at 0..1 and 1..3, going from 0.5 to 2 stops at 1 and then at 2.
    stops.push_back(time);

    double at = from;
    for (double stop : stops) {
        if (forward)
            StepForward(at, stop);
        else
            StepBackward(at, stop);
        if (Killed())
            return;
        at = stop;
        _time = stop;
    }
}

void Sequence::StepForward(double from, double to) {
    const bool includeFrom = _fireAtStart;
    _fireAtStart = false;
    // Index-based: the list does not change once playing, and callbacks may drop handles.
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        if (item.start > to)
            break;
        if (!item.tween) {
            // A callback on a stop belongs to the step that arrives there, so the next step leaves
            // out its own starting point. The first step of all, or after a rewind, includes it.
            const bool due = includeFrom ? item.start >= from : item.start > from;
            if (due && !Invoke(item.callback))
                return;
            continue;
        }
        Tween& child = *item.tween;
        const double local = std::min(to - item.start, item.span);
        // A child that has not begun is moved even to 0, so that it captures its start values on
        // time. The last test replays a zero-length child after a rewind, when its position
        // already equals `local` but it is no longer complete.
        const bool moved =
            !child._begun || local != child._position || (local >= item.span && !child._complete);
        if (moved) {
            child.GotoPosition(local);
            if (!StillAlive())
                return;
        }
    }
}

void Sequence::StepBackward(double from, double to) {
    // Latest first here too, so that the earliest tween of a value writes last.
    for (size_t n = _items.size(); n-- > 0;) {
        const Item& item = _items[n];
        if (!item.tween) {
            // Includes `to` and excludes `from`: after a Yoyo turn at 3, a callback at 3 that
            // fired on the way forward does not fire again.
            if (item.start >= to && item.start < from && !Invoke(item.callback))
                return;
            continue;
        }
        Tween& child = *item.tween;
        if (!child._begun)
            continue;
        const double local = std::clamp(to - item.start, 0.0, item.span);
        if (local != child._position) {
            child.GotoPosition(local);
            if (!StillAlive())
                return;
        }
    }
}

} // namespace engine::tween
