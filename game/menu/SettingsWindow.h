#pragma once
// The settings: mute the music, mute the sound effects, switch the daily-reward notifications off and,
// once, change the nickname. The three switches are ImageToggles whose value true means "switched off".
//
// When the scene starts the window registers its controls (back closes it; the toggles go to the sounds
// manager and the player manager), sets the toggles from the stored state (a value that differs raises
// the change, which applies the same state again and sets the picture), and follows the profile's
// nickname: the nickname button shows exactly while the player has never changed the nickname, on the
// bigger background, and once it is gone the smaller background is used at its native size.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/ImageToggle.h"
#include "game/shell/WindowBehaviour.h"

#include <functional>
#include <string>

namespace game {

class SettingsWindow : public WindowBehaviour<SettingsWindow> {
public:
    // Set by whoever builds the window, before its creation hooks run.
    struct Parts {
        engine::ui::Button* backButton = nullptr;
        ImageToggle* muteMusicToggle = nullptr;
        ImageToggle* muteSoundsToggle = nullptr;
        ImageToggle* notificationsToggle = nullptr;
        engine::ui::Button* changeNicknameButton = nullptr;
        engine::ui::Image* windowImage = nullptr;
        std::string smallWindowBackground;
        std::string biggerWindowBackground;
        // What the nickname button opens (the nickname entry); without one it says that choosing a
        // nickname comes later.
        std::function<void()> showEnterNicknamePopup;
    };
    void SetParts(Parts parts);

    static constexpr const char* NICKNAME_LATER_TITLE = "Nickname";
    static constexpr const char* NICKNAME_LATER_BODY = "Choosing your nickname opens in a coming update.";

    // Shows the nickname button exactly while the nickname was never changed, with the matching
    // background at its native size.
    void RefreshBackground();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterControls();
    void SetTogglesFromStoredState();
    void ShowEnterNicknamePopup();

    engine::Handle<engine::ui::Button> _backButton;
    engine::Handle<ImageToggle> _muteMusicToggle;
    engine::Handle<ImageToggle> _muteSoundsToggle;
    engine::Handle<ImageToggle> _notificationsToggle;
    engine::Handle<engine::ui::Button> _changeNicknameButton;
    engine::Handle<engine::ui::Image> _windowImage;
    std::string _smallWindowBackground;
    std::string _biggerWindowBackground;
    std::function<void()> _showEnterNicknamePopup;

    engine::SubscriptionBag _controls;
    engine::Subscription _nicknameChanged;
};

} // namespace game
