#pragma once
// A small window that shows one Message at a time: title, body and a confirm button with its action.
// A message sent while the popup is open waits in the popup's own queue and is shown as soon as the
// current one closes, so none is lost and none replaces another. Each popup class has its own queue.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/Message.h"
#include "game/shell/WindowBehaviour.h"

#include <deque>
#include <utility>

namespace game {

template <class T> class PopupWindow : public WindowBehaviour<T> {
public:
    using WindowBehaviour<T>::CloseWindow;

    // Shows the message now, or queues it while the popup is open.
    virtual void ShowPopup(Message message);

    // Builds the popup from code instead of from a scene: references, fade time, an empty queue, closed,
    // buttons wired.
    void Construct(engine::ui::Label* popupTitleText, engine::ui::Label* popupBodyText,
                   ButtonWithText* confirmButton, float animTime);

    // The window close, then the next queued message, if any, shown at once: it replaces the old one on
    // screen without a visible close.
    void CloseWindow() override;

    // Set by whoever builds the popup; each is optional.
    void SetPopupTitleText(engine::ui::Label* label) { _popupTitleText = label; }
    void SetPopupBodyText(engine::ui::Label* label) { _popupBodyText = label; }
    void SetConfirmButton(ButtonWithText* button) { _confirmButton = button; }
    engine::ui::Label* GetPopupTitleText() const { return _popupTitleText.Get(); }
    engine::ui::Label* GetPopupBodyText() const { return _popupBodyText.Get(); }
    ButtonWithText* GetConfirmButton() const { return _confirmButton.Get(); }
    size_t QueuedMessagesCount() const { return _messagesQueue.size(); }

protected:
    void Start() override { RegisterButtons(); }

    // Hangs ConfirmAndCloseWindow on the confirm button. Registering again replaces the earlier wiring,
    // so Construct before Start does not make one click confirm twice.
    virtual void RegisterButtons();
    virtual void RegisterActions(const Message& message) {
        _onPopupConfirmAction = message.OnPopupConfirmAction();
    }
    virtual void SetButtonsText(const Message& message) {
        if (auto* button = _confirmButton.Get())
            button->SetButtonText(message.ConfirmButtonText());
    }
    // Runs the message's confirm action (once: it is cleared before it runs), then closes.
    virtual bool ConfirmAndCloseWindow();

    engine::Handle<ButtonWithText> _confirmButton;

private:
    engine::Handle<engine::ui::Label> _popupTitleText;
    engine::Handle<engine::ui::Label> _popupBodyText;
    Message::Action _onPopupConfirmAction;
    std::deque<Message> _messagesQueue;
    engine::Subscription _confirmWiring;
};

template <class T> void PopupWindow<T>::ShowPopup(Message message) {
    if (this->IsOpen()) {
        _messagesQueue.push_back(std::move(message));
        return;
    }
    // Drawn above the other popups.
    this->GetGameObject().SetAsLastSibling();
    RegisterActions(message);
    SetButtonsText(message);
    if (auto* title = _popupTitleText.Get())
        title->SetText(message.MessageTitle());
    if (auto* body = _popupBodyText.Get())
        body->SetText(message.MessageBody());
    WindowBehaviour<T>::ShowWindow();
}

template <class T>
void PopupWindow<T>::Construct(engine::ui::Label* popupTitleText, engine::ui::Label* popupBodyText,
                               ButtonWithText* confirmButton, float animTime) {
    _popupTitleText = popupTitleText;
    _popupBodyText = popupBodyText;
    _confirmButton = confirmButton;
    this->animTime = animTime;
    _messagesQueue.clear();
    CloseWindow();
    RegisterButtons();
}

template <class T> void PopupWindow<T>::CloseWindow() {
    WindowBehaviour<T>::CloseWindow(nullptr);
    if (_messagesQueue.empty())
        return;
    Message next = std::move(_messagesQueue.front());
    _messagesQueue.pop_front();
    ShowPopup(std::move(next));
}

template <class T> void PopupWindow<T>::RegisterButtons() {
    _confirmWiring.Reset();
    if (auto* button = _confirmButton.Get())
        _confirmWiring =
            button->OnClickActionWithValidation.Subscribe([this] { return ConfirmAndCloseWindow(); });
}

template <class T> bool PopupWindow<T>::ConfirmAndCloseWindow() {
    // Cleared before it runs: an action that shows the next message on this popup must not lose it.
    Message::Action action = std::exchange(_onPopupConfirmAction, nullptr);
    if (action)
        action();
    CloseWindow();
    return true;
}

} // namespace game
