#pragma once
// A timed animation driven by the world's frame loop: a value tween or a sequence of them.
//
// Timeline: an optional delay, then `Duration()` seconds per loop, `Loops()` times (-1: forever);
// Restart loops jump back to the start, Yoyo loops run alternately forwards and backwards. The ease
// maps each loop's progress. A tween plays on scaled frame time unless set to unscaled time.
//
// Handles are shared pointers: a tween stays a valid object after it is killed and then only answers
// IsActive() == false. A tween dies (without calling its setter or any callback) when its target
// dies; a sequence dies when its own target or the target of any tween inside it dies.
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace engine::tween {

enum class LoopType { Restart, Yoyo };

class Sequence;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings; delay, loops and the start value are fixed once the tween starts
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops >= 1, or -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Play on real time instead of scaled frame time.
    Tween& SetUpdate(bool unscaledTime);
    // false: the tween stays alive once complete, so that it can be restarted; Kill() ends it.
    Tween& SetAutoKill(bool autoKill);
    // The object whose death ends this tween and which KillTweensOf finds it by.
    Tween& SetTarget(Trackable* target);

    // ---- callbacks; each may kill this or any other tween
    Tween& OnStart(Callback callback);    // once the delay is over, at the first frame played
    Tween& OnUpdate(Callback callback);   // after every frame that moved it
    Tween& OnComplete(Callback callback); // when the last loop ends
    Tween& OnKill(Callback callback);     // when killed (by Kill, completion or its sequence)

    // ---- control of a tween that is not inside a sequence (its sequence controls it)
    void Play();
    void Pause();
    // Back to the start (start values are kept, the delay runs again) and playing.
    void Restart();
    // Jumps to the end (an endless tween: to the end of its current loop), calls OnComplete.
    void Complete();
    void Kill(bool complete = false);

    // ---- state
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const { return _complete; }
    bool IsPaused() const { return _paused; }
    bool IsNested() const { return _nested; }
    float Delay() const { return static_cast<float>(_delay); }
    Ease GetEase() const { return _ease; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    bool IsUnscaled() const { return _unscaled; }
    // One loop, in seconds.
    float Duration() const { return static_cast<float>(LoopDuration()); }
    // Every loop (infinity when endless); the delay is not included.
    double FullDuration() const;
    // Seconds played since the delay ended.
    double Elapsed() const { return _position; }
    int CompletedLoops() const;
    // Null when there is none or it died.
    Trackable* Target() const { return _target.Get(); }
    // The target of this tween (or of a tween inside this sequence) was set and has died.
    virtual bool TargetDied() const;
    // This tween or a tween inside it animates `target`.
    virtual bool Involves(const Trackable* target) const;

protected:
    Tween() = default;

    virtual double LoopDuration() const = 0;
    // First frame played: capture start values.
    virtual void Begin() {}
    // Show the loop at eased factor `factor` (0 start, 1 end of a loop).
    virtual void Render(double factor) = 0;
    // Back to the state at the start of a loop, without callbacks.
    virtual void Rewind() {}
    // Called with fireCallbacks false when the tween dies with its target.
    virtual void KillChildren(bool /*fireCallbacks*/) {}
    // Throws unless the tween can still be configured (not started, not inside a sequence).
    void EnsureEditable(const char* what) const;
    bool Killed() const { return _killed; }
    bool Begun() const { return _begun; }
    static void Register(const std::shared_ptr<Tween>& tween);
    // Runs a callback; answers whether the tween is still alive afterwards.
    bool Invoke(const Callback& callback);

private:
    friend class Sequence;
    friend class TweenManager;

    void Advance(double seconds);
    void GotoPosition(double position);
    void RenderLoop(int loop, double loopTime);
    void ResetToStart();
    void KillInternal(bool fireCallbacks);
    bool EndedWithTarget();
    int LoopAt(double position) const;
    void EnsureTopLevel(const char* what) const;

    Handle<Trackable> _target;
    bool _hasTarget = false;
    double _delay = 0;
    double _delayElapsed = 0;
    double _position = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _paused = false;
    bool _begun = false;
    bool _startFired = false;
    bool _complete = false;
    bool _killed = false;
    bool _nested = false;
    Callback _onStart, _onUpdate, _onComplete, _onKill;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace engine::tween
