#pragma once
// The popup in which the player types a nickname for the online features. Confirming registers it
// with the service (a new account when the profile has none); only when the service accepts it does
// the popup close and run its message's confirm action (the step that was waiting for the nickname).
// An empty field says "Nickname cannot be empty!"; a refusal says why: "Nickname is taken." for a
// name someone has, or that it is too short, too long, has spaces at its ends or characters the
// service refuses (NicknameRefusal); a login that fails, a lost connection or a missing login unlock
// the popup with "No internet connection", so it is never left locked. Confirmed right after start-up
// or while the first login is still in flight, it waits for that answer behind the loading spinner.
#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"
#include "game/shell/PopupWindow.h"

namespace game {

class PlayFabNicknameEnterWindow : public PopupWindow<PlayFabNicknameEnterWindow> {
public:
    void ShowPopup(Message message) override;
    void SetInputField(engine::ui::InputField* field) { _inputField = field; }
    engine::ui::InputField* GetInputField() const { return _inputField.Get(); }
    // Confirm pressed and the service has not answered yet.
    bool IsWaiting() const { return _isWaiting; }

protected:
    bool ConfirmAndCloseWindow() override;
    virtual void OnSuccess();
    void OnFailure();
    // Unlocks, clears the field and says why the name was refused.
    void OnFailure(std::string_view why);
    void Awake() override;
    void OnDestroy() override;

private:
    // Validates, waits behind the loading spinner while the online answer is not known yet, then sends.
    void LogIn();
    // Sends the typed name: a new display name, or a new account when the profile has none.
    void Send();
    bool Validate();
    void ClearInputField();
    // Unlocks and tells the player why nothing happened.
    void OnConnectionProblem();
    static void ShowOkMessage(std::string_view body);

    engine::Handle<engine::ui::InputField> _inputField;
    bool _isWaiting = false;
    engine::Subscription _connectionSubscription;
};

} // namespace game
