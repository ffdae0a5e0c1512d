#pragma once
// A pressable button. A click (press and release on it) raises OnClick while the button is
// interactable. Listeners added with AddListener live as long as the button (or until
// RemoveAllListeners); Subscribe on OnClick gives an RAII subscription instead.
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

    // What a click does: raises OnClick when interactable; true when it did.
    bool Press();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    SubscriptionBag _listeners;
};

} // namespace engine::ui
