#pragma once
// Typed multicast events with RAII subscriptions.
//
// Subscribers run in subscription order. A raise works on a snapshot of the subscriber list:
// a subscriber removed during the raise is not called any more (unless it already ran), a
// subscriber added during the raise is first called by the next raise. A Subscription may
// outlive its event; dropping it then does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Handle of one subscription; unsubscribes when destroyed or reset. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto fn = std::exchange(_unsubscribe, nullptr)) fn();
    }
    bool IsActive() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

// A bag of subscriptions that a component drops together (typically in its destruction hook).
class SubscriptionBag {
public:
    void Add(Subscription s) { _items.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { _items.clear(); }
    size_t Size() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
};

namespace detail {
template <class Fn> class SlotList {
public:
    struct Slot {
        uint64_t id;
        Fn fn;
        bool alive = true;
    };

    uint64_t Add(Fn fn) {
        const uint64_t id = ++_nextId;
        _slots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn)}));
        return id;
    }
    void Remove(uint64_t id) {
        for (auto it = _slots.begin(); it != _slots.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                _slots.erase(it);
                return;
            }
        }
    }
    std::vector<std::shared_ptr<Slot>> Snapshot() const { return _slots; }
    size_t Count() const { return _slots.size(); }
    void Clear() {
        for (auto& s : _slots) s->alive = false;
        _slots.clear();
    }

private:
    uint64_t _nextId = 0;
    std::vector<std::shared_ptr<Slot>> _slots;
};

template <class Fn> Subscription MakeSubscription(const std::shared_ptr<SlotList<Fn>>& list, uint64_t id) {
    std::weak_ptr<SlotList<Fn>> weak = list;
    return Subscription([weak, id] {
        if (auto l = weak.lock()) l->Remove(id);
    });
}
} // namespace detail

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const uint64_t id = _slots->Add(std::move(handler));
        return detail::MakeSubscription(_slots, id);
    }

    void Invoke(Args... args) const {
        // The snapshot keeps the list alive even if a subscriber destroys the event's owner.
        auto keep = _slots;
        for (auto& slot : keep->Snapshot()) {
            if (slot->alive) slot->fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    size_t SubscriberCount() const { return _slots->Count(); }
    void Clear() { _slots->Clear(); }

private:
    std::shared_ptr<detail::SlotList<Handler>> _slots = std::make_shared<detail::SlotList<Handler>>();
};

// A multicast function: every subscriber is called, in order, and the call answers the last
// subscriber's result (or none without subscribers). Used for validation callbacks.
template <class Signature> class MulticastFunc;

template <class R, class... Args> class MulticastFunc<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const uint64_t id = _slots->Add(std::move(handler));
        return detail::MakeSubscription(_slots, id);
    }

    std::optional<R> Invoke(Args... args) const {
        auto keep = _slots;
        std::optional<R> result;
        for (auto& slot : keep->Snapshot()) {
            if (slot->alive) result = slot->fn(args...);
        }
        return result;
    }

    size_t SubscriberCount() const { return _slots->Count(); }
    void Clear() { _slots->Clear(); }

private:
    std::shared_ptr<detail::SlotList<Handler>> _slots = std::make_shared<detail::SlotList<Handler>>();
};

} // namespace engine
