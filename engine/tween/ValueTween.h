#pragma once
// A tween of one value read and written through a getter and a setter: a float (an opacity, a
// rotation), a Vec2 (a scroll position), a Vec3 (a position or a scale) or a Color.
//
// The start value is read when the tween starts (after its delay), unless From() set it.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine::tween {

namespace detail {
inline float LerpValue(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
inline Vec2 LerpValue(Vec2 a, Vec2 b, double t) {
    return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t)};
}
inline Vec3 LerpValue(Vec3 a, Vec3 b, double t) {
    return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t), LerpValue(a.z, b.z, t)};
}
inline Color LerpValue(Color a, Color b, double t) {
    return {LerpValue(a.r, b.r, t), LerpValue(a.g, b.g, t), LerpValue(a.b, b.b, t), LerpValue(a.a, b.a, t)};
}
inline float AddValue(float a, float b) {
    return a + b;
}
inline Vec2 AddValue(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 AddValue(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color AddValue(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
} // namespace detail

template <class T> class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // Builds the tween and hands it to the current world's tween manager.
    static std::shared_ptr<ValueTween> Create(Trackable* target, Getter getter, Setter setter, T endValue,
                                              float duration) {
        if (!getter || !setter)
            throw std::invalid_argument("a value tween needs both a getter and a setter");
        if (!(duration >= 0))
            throw std::invalid_argument("tween duration must be zero or positive");
        std::shared_ptr<ValueTween> tween(
            new ValueTween(std::move(getter), std::move(setter), endValue, static_cast<double>(duration)));
        tween->SetTarget(target);
        Register(tween);
        return tween;
    }

    // The end value is an offset from the start value.
    ValueTween& SetRelative(bool relative = true) {
        EnsureEditable("SetRelative");
        _relative = relative;
        return *this;
    }
    // Plays from the end value (an offset from the current value when relative) to the current value;
    // the value jumps there at once.
    ValueTween& From() {
        EnsureEditable("From");
        const T current = _getter();
        _start = _relative ? detail::AddValue(current, _endValue) : _endValue;
        _end = current;
        _startSet = _endSet = true;
        Apply(_start);
        return *this;
    }
    // Plays from `value` to the end value; the value jumps there at once.
    ValueTween& From(T value) {
        EnsureEditable("From");
        _start = value;
        _startSet = true;
        Apply(_start);
        return *this;
    }

    T StartValue() const { return _start; }
    T EndValue() const { return _endSet ? _end : _endValue; }

protected:
    double LoopDuration() const override { return _duration; }
    void Begin() override {
        // A getter is never called for a dead target either.
        if (!_startSet && !TargetDied())
            _start = _getter();
        if (!_endSet)
            _end = _relative ? detail::AddValue(_start, _endValue) : _endValue;
        _startSet = _endSet = true;
    }
    void Render(double factor) override { Apply(detail::LerpValue(_start, _end, factor)); }
    void Rewind() override {
        if (Begun())
            Render(ApplyEase(GetEase(), 0));
    }

private:
    ValueTween(Getter getter, Setter setter, T endValue, double duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endValue(endValue), _duration(duration) {}

    void Apply(T value) {
        // A dead target's setter is never called.
        if (!TargetDied())
            _setter(value);
    }

    Getter _getter;
    Setter _setter;
    T _endValue;
    T _start{};
    T _end{};
    double _duration;
    bool _relative = false;
    bool _startSet = false;
    bool _endSet = false;
};

// Tweens a value of `target` to `endValue` over `duration` seconds.
template <class T>
std::shared_ptr<ValueTween<T>> To(Trackable* target, std::type_identity_t<std::function<T()>> getter,
                                  std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                  float duration) {
    return ValueTween<T>::Create(target, std::move(getter), std::move(setter), endValue, duration);
}

// Tweens only the opacity of a colour read and written through `getter` and `setter` (a fade).
inline std::shared_ptr<ValueTween<float>> ToAlpha(Trackable* target, std::function<Color()> getter,
                                                  std::function<void(Color)> setter, float endAlpha,
                                                  float duration) {
    if (!getter || !setter)
        throw std::invalid_argument("a fade needs both a getter and a setter");
    return ValueTween<float>::Create(
        target, [getter] { return getter().a; },
        [getter, setter](float alpha) { setter(getter().WithAlpha(alpha)); }, endAlpha, duration);
}

// Tweens a property of `owner` (a component or an object; the tween's target), read with get(owner) and
// written with set(owner, value). Both go through a handle, so nothing touches an owner that is gone.
// The shortcuts of the transform, the interface and the sprites are built on it.
template <class Owner, class Get, class Set, class T>
std::shared_ptr<ValueTween<T>> ToProperty(Owner& owner, Get get, Set set, T endValue, float duration) {
    Handle<Owner> h(&owner);
    return ValueTween<T>::Create(
        &owner, [h, get] { return h ? get(*h) : T{}; },
        [h, set](T value) {
            if (h)
                set(*h, value);
        },
        endValue, duration);
}

} // namespace engine::tween
