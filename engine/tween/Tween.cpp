/*
 * Runs the life of a tween: settings, delay, loops, callbacks and death. The manager calls
 * Advance, which uses up the delay and passes the new position to GotoPosition; a sequence calls
 * GotoPosition on its children directly. GotoPosition works out the loop, RenderLoop turns the
 * time in it into an eased factor, and the subclass shows it in Render. Callbacks and the
 * subclass's own methods may end in a kill, so the playing code tests for that before it goes on.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine::tween {

// ---- settings

Tween& Tween::SetDelay(float seconds) {
    EnsureEditable("SetDelay");
    if (!(seconds >= 0))
        throw std::invalid_argument("tween delay must be zero or positive");
    _delay = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    // Not limited to the time before the start: a change in mid-play shows from the next frame
    // rendered.
    _ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    EnsureEditable("SetLoops");
    if (loops == 0 || loops < -1)
        throw std::invalid_argument("tween loops must be -1 (endless) or at least 1");
    _loops = loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Trackable* target) {
    _target = Handle<Trackable>(target);
    // An empty handle alone could not tell a tween without a target from one whose target died.
    _hasTarget = target != nullptr;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    _onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
    _onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(Callback callback) {
    _onKill = std::move(callback);
    return *this;
}

void Tween::EnsureEditable(const char* what) const {
    if (_nested)
        throw std::logic_error(std::string(what) + ": the tween is inside a sequence");
    if (_begun || _delayElapsed > 0)
        throw std::logic_error(std::string(what) + ": the tween has already started");
}

void Tween::EnsureTopLevel(const char* what) const {
    if (_nested)
        throw std::logic_error(std::string(what) +
                               ": a tween inside a sequence is controlled by its sequence");
}

void Tween::Register(const std::shared_ptr<Tween>& tween) {
    TweenManager::Current().Add(tween);
}

bool Tween::Invoke(const Callback& callback) {
    if (callback) {
        // A copy, so that a callback may replace itself or drop the last handle to this tween.
        auto keep = shared_from_this();
        Callback run = callback;
        run();
        // A callback that destroyed the target ends the tween here, before another setter runs.
        if (!_killed && TargetDied())
            KillInternal(false);
    }
    return !_killed;
}

// ---- control

void Tween::Play() {
    EnsureTopLevel("Play");
    // A completed tween stays where it is, as Advance returns on _complete; it takes Restart to
    // play it again.
    _paused = false;
}

void Tween::Pause() {
    EnsureTopLevel("Pause");
    _paused = true;
}

void Tween::Restart() {
    EnsureTopLevel("Restart");
    if (_killed || EndedWithTarget())
        return;
    if (_begun)
        ResetToStart();
    // _begun is left set, so Begin does not capture the values anew, while OnStart will fire again
    // after the delay.
    _delayElapsed = 0;
    _startFired = false;
    _paused = false;
}

void Tween::Complete() {
    EnsureTopLevel("Complete");
    if (_killed || _complete || EndedWithTarget())
        return;
    _delayElapsed = _delay;
    // An endless tween ends with the loop it is in.
    if (_loops < 0)
        _loops = std::max(1, LoopAt(_position) + 1);
    // With endless 2 s loops and a position of 5, LoopAt gives 2, so _loops became 3 and this goes
    // to 6.
    GotoPosition(FullDuration());
}

void Tween::Kill(bool complete) {
    EnsureTopLevel("Kill");
    if (_killed)
        return;
    auto keep = shared_from_this();
    if (complete) {
        Complete();
        if (_killed)
            return; // completion killed it (auto-kill or a callback)
    }
    KillInternal(true);
}

bool Tween::EndedWithTarget() {
    // Reached before the manager noticed: end it the same silent way.
    if (!_killed && TargetDied())
        KillInternal(false);
    return _killed;
}

void Tween::KillInternal(bool fireCallbacks) {
    if (_killed)
        return;
    // Set before OnKill runs, so a kill from inside it returns at once and OnKill does not fire
    // twice.
    _killed = true;
    KillChildren(fireCallbacks);
    if (fireCallbacks && _onKill) {
        auto keep = shared_from_this();
        Callback run = _onKill;
        run();
    }
}

// ---- state

bool Tween::IsActive() const {
    return !_killed && !TargetDied();
}

bool Tween::IsPlaying() const {
    return IsActive() && !_paused && !_complete;
}

double Tween::FullDuration() const {
    const double d = LoopDuration();
    // Tested before the endless case, so a zero-length endless tween has length 0 and can finish.
    if (d <= 0)
        return 0;
    if (_loops < 0)
        return std::numeric_limits<double>::infinity();
    return d * _loops;
}

int Tween::CompletedLoops() const {
    // An endless tween gets here only with zero length, since Complete makes _loops finite; the
    // answer is then 1.
    if (_complete)
        return _loops < 0 ? LoopAt(_position) + 1 : _loops;
    const double d = LoopDuration();
    return d > 0 ? static_cast<int>(std::floor(_position / d)) : 0;
}

bool Tween::TargetDied() const {
    return _hasTarget && !_target;
}

bool Tween::Involves(const Trackable* target) const {
    return target && _hasTarget && _target.Get() == target;
}

// ---- playing

int Tween::LoopAt(double position) const {
    const double d = LoopDuration();
    if (d <= 0)
        return 0;
    const int last = _loops < 0 ? std::numeric_limits<int>::max() : _loops - 1;
    const double loop = std::floor(position / d);
    // The very end belongs to the last loop: with three 2 s loops, position 6 gives 3, pinned to
    // 2. Comparing before the cast keeps the value within the range of int.
    return loop >= last ? last : static_cast<int>(loop);
}

void Tween::Advance(double seconds) {
    if (_killed || _paused || _complete)
        return;
    if (_delayElapsed < _delay) {
        _delayElapsed += seconds;
        if (_delayElapsed < _delay)
            return;
        // The part of the frame beyond the delay is played: 0.4 s into a 0.5 s delay, a 0.3 s
        // frame moves the tween by 0.2.
        seconds = _delayElapsed - _delay;
        _delayElapsed = _delay;
    }
    GotoPosition(_position + seconds);
}

void Tween::RenderLoop(int loop, double loopTime) {
    const double d = LoopDuration();
    double t = d > 0 ? loopTime / d : 1.0;
    // Mirrored before easing, so the way back retraces the same eased values. A quarter into an
    // odd loop, t is 0.75.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1)
        t = 1 - t;
    Render(ApplyEase(_ease, t));
}

void Tween::ResetToStart() {
    Rewind();
    _position = 0;
    _complete = false;
}

void Tween::GotoPosition(double position) {
    auto keep = shared_from_this();
    if (!_begun) {
        _begun = true;
        // Runs before OnStart, so that start values are captured before that callback can change
        // them.
        Begin();
        if (_killed)
            return;
    }
    if (!_startFired) {
        _startFired = true;
        if (!Invoke(_onStart))
            return;
    }
    const double d = LoopDuration();
    const double full = FullDuration();
    position = std::clamp(position, 0.0, full);

    if (d <= 0) {
        // A zero-length timeline plays all its loops at once (an endless one plays a single loop).
        const int loops = _loops < 0 ? 1 : _loops;
        for (int loop = 0; loop < loops; ++loop) {
            if (loop > 0 && _loopType == LoopType::Restart)
                Rewind();
            if (_killed)
                return;
            RenderLoop(loop, 0);
            if (_killed)
                return;
        }
    } else {
        // _position still holds the old place. From 0.5 to 2.25 with 1 s Restart loops, loops 0
        // and 1 are finished and rewound, then loop 2 shows 0.25. Going backwards skips the while
        // loop and shows just the target loop.
        int current = LoopAt(_position);
        const int next = LoopAt(position);
        // Every loop passed is played to its end first, so sequences fire all their callbacks.
        while (current < next) {
            RenderLoop(current, d);
            if (_killed)
                return;
            ++current;
            if (_loopType == LoopType::Restart)
                Rewind();
            if (_killed)
                return;
        }
        RenderLoop(next, position - static_cast<double>(next) * d);
        if (_killed)
            return;
    }
    _position = position;
    const bool finished = position >= full;
    // A sequence playing backwards can take a completed child off its end, and the child may then
    // complete again.
    if (!finished)
        _complete = false;
    if (!Invoke(_onUpdate))
        return;
    if (finished && !_complete) {
        _complete = true;
        if (!Invoke(_onComplete))
            return;
        // A nested tween stays alive after completion because its sequence may rewind and replay
        // it.
        if (!_nested && _autoKill)
            KillInternal(true);
    }
}

} // namespace engine::tween
