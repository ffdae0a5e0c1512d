#pragma once
// The common base of the screens between the main menu and a ranked match (the search, the match found):
// when the connection goes while one of them is shown, "Disconnected from server." and back to the menu.
#include "engine/core/Event.h"
#include "game/core/GameTexts.h"
#include "game/services/InternetConnectionManager.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/Screen.h"

#include <string>

namespace game {

template <class T> class DisconnectFromServerScreen : public Screen<T> {
public:
    // Leaves the screen for the main menu.
    virtual void BackToMainMenu() = 0;

protected:
    void Start() override {
        if (this->IsDuplicate())
            return;
        if (InternetConnectionManager* connection = InternetConnectionManager::Instance(this->GetWorld()))
            _onConnectionChanged = connection->OnInternetConnectionStatusChanged.Subscribe(
                [this](bool status) { OnInternetConnectionStatusChanged(status); });
    }

    void OnDestroy() override {
        _onConnectionChanged.Reset();
        Screen<T>::OnDestroy();
    }

private:
    void OnInternetConnectionStatusChanged(bool status) {
        if (status || !this->IsScreenActive())
            return;
        if (OKPopupWindow* popup = OKPopupWindow::Instance())
            popup->ShowPopup(Message("", std::string(GameTexts::DISCONNECTED_FROM_SERVER_POPUP_BODY), "OK"));
        BackToMainMenu();
    }

    engine::Subscription _onConnectionChanged;
};

} // namespace game
