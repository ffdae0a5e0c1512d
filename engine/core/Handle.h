#pragma once
// Handles to objects that can die: a handle answers null once its target is destroyed.
#include <memory>

namespace engine {

// Base of everything a handle can point at. The liveness token expires when the object is destroyed.
class Trackable {
public:
    Trackable() : _alive(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<void> LivenessToken() const { return _alive; }

protected:
    // Lets an object read as dead before its memory goes (marked for destruction).
    void ExpireHandles() { _alive.reset(); }

private:
    std::shared_ptr<char> _alive;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target) {
        if (target) _alive = static_cast<const Trackable*>(target)->LivenessToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return _alive.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _alive.reset();
    }
    // Two handles are equal when they point at the same live object (or are both dead/empty).
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* _target = nullptr;
    std::weak_ptr<void> _alive;
};

} // namespace engine
