/*
 * Turns a left click or a direct call to Press into two rounds of listeners, the persistent ones
 * before OnClick, both skipped while not interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::AddListener(std::function<void()> listener) {
    _listeners += OnClick.Subscribe(std::move(listener));
}

void Button::RemoveAllListeners() {
    OnClick.Clear();
    _listeners.Clear();
}

bool Button::Press() {
    if (!IsInteractable())
        return false;
    _persistent.Invoke();
    OnClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    Press();
}

} // namespace engine::ui
