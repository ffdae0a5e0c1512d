#pragma once
// A popup with a confirm and a decline button, each with the message's own action.
#include "game/shell/PopupWindow.h"

namespace game {

template <class T> class YesNoPopupWindowAbstract : public PopupWindow<T> {
public:
    void SetDeclineButton(ButtonWithText* button) { _declineButton = button; }
    ButtonWithText* GetDeclineButton() const { return _declineButton.Get(); }

    // As the one-button form, with the decline button after the confirm button.
    void Construct(engine::ui::Label* popupTitleText, engine::ui::Label* popupBodyText,
                   ButtonWithText* confirmButton, ButtonWithText* declineButton, float animTime) {
        _declineButton = declineButton;
        PopupWindow<T>::Construct(popupTitleText, popupBodyText, confirmButton, animTime);
    }

protected:
    void RegisterButtons() override {
        PopupWindow<T>::RegisterButtons();
        _declineWiring.Reset();
        if (auto* button = _declineButton.Get())
            _declineWiring = button->OnClickAction.Subscribe([this] { DeclineAndCloseWindow(); });
    }
    void RegisterActions(const Message& message) override {
        PopupWindow<T>::RegisterActions(message);
        _onPopupDeclineAction = message.OnPopupDeclineAction();
    }
    void SetButtonsText(const Message& message) override {
        PopupWindow<T>::SetButtonsText(message);
        if (auto* button = _declineButton.Get())
            button->SetButtonText(message.DeclineButtonText());
    }
    // Runs the message's decline action (once), then closes, so the next queued message follows.
    virtual void DeclineAndCloseWindow() {
        Message::Action action = std::exchange(_onPopupDeclineAction, nullptr);
        if (action)
            action();
        this->CloseWindow();
    }

private:
    engine::Handle<ButtonWithText> _declineButton;
    Message::Action _onPopupDeclineAction;
    engine::Subscription _declineWiring;
};

} // namespace game
