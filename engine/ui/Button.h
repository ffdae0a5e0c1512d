#pragma once
// A pressable button. A click (press and release on it) raises OnClick while the button is
// interactable. Listeners added with AddListener live as long as the button (or until
// RemoveAllListeners); Subscribe on OnClick gives an RAII subscription instead. Persistent listeners
// belong to the button's own set-up (its click sound): they run first and RemoveAllListeners keeps them.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    void AddListener(std::function<void()> listener);
    // Drops every listener, the ones subscribed on OnClick included.
    void RemoveAllListeners();
    size_t ListenerCount() const { return OnClick.SubscriberCount(); }
    [[nodiscard]] Subscription SubscribePersistent(std::function<void()> listener) {
        return _persistent.Subscribe(std::move(listener));
    }
    size_t PersistentListenerCount() const { return _persistent.SubscriberCount(); }

    // What a click does: raises OnClick when interactable; true when it did.
    bool Press();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    SubscriptionBag _listeners;
    Event<> _persistent;
};

} // namespace engine::ui
