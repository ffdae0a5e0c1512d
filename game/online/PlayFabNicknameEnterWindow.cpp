/*
 * Takes a typed nickname through to the online service and keeps the popup locked until an answer
 * arrives. Confirming runs LogIn, which checks the field and waits until the online state is
 * known; Send then renames the existing account or signs in with a new one. Success closes the
 * popup through the base class, while a failure unlocks it for another try. _isWaiting ties these
 * paths together: the outcome that comes first clears it, and callbacks that find it clear do
 * nothing.
 */
#include "game/online/PlayFabNicknameEnterWindow.h"

#include "game/core/GameTexts.h"
#include "game/online/NicknameRefusal.h"
#include "game/online/OnlineAnswer.h"
#include "game/online/PlayFabManager.h"
#include "game/profile/PlayerManager.h"
#include "game/services/InternetConnectionManager.h"
#include "game/shell/ControlGroupExtensions.h"
#include "game/shell/OKPopupWindow.h"

namespace game {

void PlayFabNicknameEnterWindow::Awake() {
    PopupWindow<PlayFabNicknameEnterWindow>::Awake();
    // A duplicate stops here without subscribing, so it shows no second message when the
    // connection drops.
    if (IsDuplicate())
        return;
    engine::Handle<PlayFabNicknameEnterWindow> self(this);
    if (InternetConnectionManager* connection = InternetConnectionManager::Instance(GetWorld()))
        _connectionSubscription =
            connection->OnInternetConnectionStatusChanged.Subscribe([self](bool online) {
                if (self && !online && self->_isWaiting)
                    self->OnConnectionProblem();
            });
}

void PlayFabNicknameEnterWindow::OnDestroy() {
    _connectionSubscription.Reset();
    PopupWindow<PlayFabNicknameEnterWindow>::OnDestroy();
}

void PlayFabNicknameEnterWindow::ShowPopup(Message message) {
    // Showing a popup that is already open keeps the text typed so far; only a fresh opening
    // starts empty.
    if (!IsOpen())
        ClearInputField();
    PopupWindow<PlayFabNicknameEnterWindow>::ShowPopup(std::move(message));
}

bool PlayFabNicknameEnterWindow::ConfirmAndCloseWindow() {
    // The base version is not called here, which keeps the popup open; OnSuccess calls it once the
    // name is accepted.
    LogIn();
    return false;
}

void PlayFabNicknameEnterWindow::OnSuccess() {
    _isWaiting = false;
    if (controlGroup)
        ControlGroupExtensions::UnlockGroup(*controlGroup);
    PopupWindow<PlayFabNicknameEnterWindow>::ConfirmAndCloseWindow();
}

void PlayFabNicknameEnterWindow::OnFailure() {
    OnFailure(GameTexts::NICKNAME_UNAVAILABLE_POPUP_BODY);
}

void PlayFabNicknameEnterWindow::OnFailure(std::string_view why) {
    _isWaiting = false;
    if (controlGroup)
        ControlGroupExtensions::UnlockGroup(*controlGroup);
    ClearInputField();
    ShowOkMessage(why);
}

void PlayFabNicknameEnterWindow::OnConnectionProblem() {
    _isWaiting = false;
    if (controlGroup && IsOpen())
        ControlGroupExtensions::UnlockGroup(*controlGroup);
    ShowOkMessage(GameTexts::NO_INTERNET_POPUP_BODY);
}

void PlayFabNicknameEnterWindow::LogIn() {
    // The wait is tested first, so a second press during a request neither sends again nor shows a
    // message.
    if (_isWaiting || !Validate())
        return;
    if (OnlineAnswer::IsKnown()) {
        Send();
        return;
    }
    // Right after start-up, or while a login is in flight, whether the game is online and whether the
    // profile has an account are not known yet: wait for them rather than guess.
    _isWaiting = true;
    if (controlGroup)
        ControlGroupExtensions::LockGroup(*controlGroup);
    engine::Handle<PlayFabNicknameEnterWindow> self(this);
    const bool waiting = OnlineAnswer::WhenKnown([self] {
        if (!self || !self->_isWaiting)
            return; // a lost connection already unlocked the popup and said so
        // The wait and the lock end before Send, which sets both again only when it really sends a
        // request; its early returns would otherwise leave the popup locked.
        self->_isWaiting = false;
        if (self->controlGroup)
            ControlGroupExtensions::UnlockGroup(*self->controlGroup);
        self->Send();
    });
    // With no wait under way nothing would come later to unlock the popup, so the lock is undone
    // at once.
    if (!waiting) {
        _isWaiting = false;
        if (controlGroup)
            ControlGroupExtensions::UnlockGroup(*controlGroup);
    }
}

void PlayFabNicknameEnterWindow::Send() {
    PlayFabManager* playFab = PlayFabManager::Instance();
    PlayerManager* players = PlayerManager::Instance();
    if (!playFab || !players)
        return;
    // Copied now, because the field may be cleared before the answer comes and the refusal message
    // needs the name that was sent.
    const std::string typed = _inputField ? _inputField->Text() : std::string();
    engine::Handle<PlayFabNicknameEnterWindow> self(this);
    auto success = [self] {
        if (self && self->_isWaiting)
            self->OnSuccess();
    };
    // The player hears why the service refused the name: taken, too short, too long...
    auto failure = [self, typed](const PlayFabError& error) {
        if (!self || !self->_isWaiting)
            return;
        if (NicknameRefusal::ReasonOf(error, typed) == NicknameRefusal::Reason::NoAnswer)
            self->OnConnectionProblem();
        else
            self->OnFailure(NicknameRefusal::Message(error, typed));
    };
    if (players->HasPlayFabAccount()) {
        // The manager sends nothing without a login: say so instead of waiting for ever.
        if (!PlayFabManager::IsClientLoggedIn()) {
            ShowOkMessage(GameTexts::NO_INTERNET_POPUP_BODY);
            return;
        }
        // Set before the request goes out, since both callbacks ignore an answer that finds the
        // flag clear.
        _isWaiting = true;
        if (controlGroup)
            ControlGroupExtensions::LockGroup(*controlGroup);
        playFab->UpdatePlayerDisplayName(typed, success, failure);
        return;
    }
    // Returns before anything is locked and leaves the typed name in the field, so the player can
    // simply confirm again later.
    if (playFab->IsSigningIn() || !InternetConnectionManager::IsOnline()) {
        ShowOkMessage(GameTexts::NO_INTERNET_POPUP_BODY);
        return;
    }
    _isWaiting = true;
    if (controlGroup)
        ControlGroupExtensions::LockGroup(*controlGroup);
    playFab->LogIn("", typed, success, [self, failure](const PlayFabError& error) {
        if (!self || !self->_isWaiting)
            return;
        // A refused typed name comes back as a refusal; a login that never landed is the connection.
        if (PlayFabManager::IsClientLoggedIn())
            failure(error);
        else
            self->OnConnectionProblem();
    });
}

bool PlayFabNicknameEnterWindow::Validate() {
    // A missing field counts as empty. Nothing but emptiness is tested here: a single space passes
    // and is left to the service to judge.
    const std::string typed = _inputField ? _inputField->Text() : std::string();
    if (!typed.empty())
        return true;
    ClearInputField();
    ShowOkMessage(GameTexts::NICKNAME_CANNOT_BE_EMPTY_BODY);
    return false;
}

void PlayFabNicknameEnterWindow::ClearInputField() {
    if (auto* field = _inputField.Get())
        field->SetText("");
}

void PlayFabNicknameEnterWindow::ShowOkMessage(std::string_view body) {
    if (OKPopupWindow* popup = OKPopupWindow::Instance())
        popup->ShowPopup(Message("", std::string(body), "OK"));
}

} // namespace game
