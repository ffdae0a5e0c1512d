/*
 * Connects the settings controls to the managers that hold the real state, and fits the window to
 * whether the nickname can still be changed. SetParts must come first, since Start works on the
 * stored handles. A switch passes its value straight to the sounds or player manager, while a
 * nickname change comes back from the profile through a subscription and ends in
 * RefreshBackground.
 */
#include "game/menu/SettingsWindow.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundsManager.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"

namespace game {

// Taken by value so that the two sprite names and the callback can be moved out; the controls are
// kept as handles, not owned.
void SettingsWindow::SetParts(Parts parts) {
    _backButton = parts.backButton;
    _muteMusicToggle = parts.muteMusicToggle;
    _muteSoundsToggle = parts.muteSoundsToggle;
    _notificationsToggle = parts.notificationsToggle;
    _changeNicknameButton = parts.changeNicknameButton;
    _windowImage = parts.windowImage;
    _smallWindowBackground = std::move(parts.smallWindowBackground);
    _biggerWindowBackground = std::move(parts.biggerWindowBackground);
    _showEnterNicknamePopup = std::move(parts.showEnterNicknamePopup);
}

void SettingsWindow::Start() {
    if (IsDuplicate())
        return;
    // Comes before the toggles are set, so that a change raised by setting them already finds its
    // listener.
    RegisterControls();
    SetTogglesFromStoredState();
    if (PlayerManager* players = PlayerManager::Instance()) {
        // The profile can outlive this window, so the callback holds a handle, which tests false
        // once the window is gone, and not a bare pointer.
        engine::Handle<SettingsWindow> self(this);
        _nicknameChanged = players->GetPlayer().OnPlayerChangedNickname.Subscribe([self] {
            if (self)
                self->RefreshBackground();
        });
    }
    // Needed once by hand, as the subscription reports later changes and not the present state; it
    // also runs without a player manager.
    RefreshBackground();
}

void SettingsWindow::RegisterControls() {
    engine::Handle<SettingsWindow> self(this);
    if (auto* back = _backButton.Get())
        ButtonExtensions::RegisterButton(*back, [self] {
            if (self)
                self->CloseWindow();
        });
    // The switches look their manager up at the moment of the tap, so they need neither the window
    // nor a manager that existed when they were registered.
    if (auto* music = _muteMusicToggle.Get())
        _controls += music->OnClickAction.Subscribe([](bool mute) {
            if (SoundsManager* sounds = SoundsManager::Instance())
                sounds->MuteMusic(mute);
        });
    if (auto* effects = _muteSoundsToggle.Get())
        _controls += effects->OnClickAction.Subscribe([](bool mute) {
            if (SoundsManager* sounds = SoundsManager::Instance())
                sounds->MuteSounds(mute);
        });
    if (auto* notifications = _notificationsToggle.Get())
        _controls += notifications->OnClickAction.Subscribe([](bool disabled) {
            if (PlayerManager* players = PlayerManager::Instance())
                players->SwitchNotificationsState(disabled);
        });
    if (auto* nickname = _changeNicknameButton.Get())
        ButtonExtensions::RegisterButton(*nickname, [self] {
            if (self)
                self->ShowEnterNicknamePopup();
        });
}

void SettingsWindow::SetTogglesFromStoredState() {
    auto set = [](ImageToggle* imageToggle, bool value) {
        if (!imageToggle)
            return;
        if (auto* toggle = imageToggle->Toggle())
            toggle->SetIsOn(value);
    };
    // Without a manager there is no stored state to show, and the toggles keep the value they
    // have.
    if (SoundsManager* sounds = SoundsManager::Instance()) {
        set(_muteSoundsToggle.Get(), sounds->IsSoundsMuted());
        set(_muteMusicToggle.Get(), sounds->IsMusicMuted());
    }
    if (PlayerManager* players = PlayerManager::Instance())
        set(_notificationsToggle.Get(), players->IsNotificationsDisabled());
}

void SettingsWindow::RefreshBackground() {
    PlayerManager* players = PlayerManager::Instance();
    // False in two cases, a nickname already changed and no player manager at all; both hide the
    // button and choose the smaller background.
    const bool canChangeNickname = players && !players->GetPlayer().HasChangedNickname();
    if (auto* nickname = _changeNicknameButton.Get())
        nickname->GetGameObject().SetActive(canChangeNickname);
    // Tested after the button is switched, so a window without an image still shows or hides the
    // button correctly.
    auto* image = _windowImage.Get();
    if (!image)
        return;
    const std::string& sprite = canChangeNickname ? _biggerWindowBackground : _smallWindowBackground;
    image->SetSprite(sprite);
    // A sprite that can't be resolved has no native size to give, and the image then keeps its
    // present size.
    if (auto resolved = engine::render::SpriteLibrary::Resolve(sprite))
        engine::ui::RectTransform::Ensure(image->GetGameObject()).SetSizeDelta(resolved->NativeSize());
}

void SettingsWindow::ShowEnterNicknamePopup() {
    if (_showEnterNicknamePopup) {
        _showEnterNicknamePopup();
        return;
    }
    // Only a popup the scene built: one made on demand would have nothing to show the text with.
    if (auto* popup = GetWorld().FindObjectOfType<OKPopupWindow>(true))
        popup->ShowPopup(Message(NICKNAME_LATER_TITLE, NICKNAME_LATER_BODY));
    else
        engine::Log::Info("[SettingsWindow] {}", NICKNAME_LATER_BODY);
}

void SettingsWindow::OnDestroy() {
    WindowBehaviour::OnDestroy();
    // The bag holds the three switches; the back and nickname buttons are registered outside it,
    // which is why their callbacks test the handle.
    _controls.Clear();
    // The profile may already be gone at shut-down; the subscription then has nothing left to leave.
    _nicknameChanged.Reset();
}

} // namespace game
