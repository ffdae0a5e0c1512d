#pragma once
// What the gallery's controls do, so a person (or a script) can see each one react: the tabs switch
// pages, buttons count taps, the switch, slider and input field echo their values, the popup buttons
// queue messages and report the answers, the window button fades a window in, and each sound button
// plays its clip (the music button starts and stops the loop).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/platform/AudioClip.h"
#include "engine/platform/AudioSource.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/shell/ButtonWithText.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class GalleryWindow;

class GalleryController : public engine::Component {
public:
    // The pieces the builder made; set before the scene's creation hooks run.
    struct Parts {
        engine::GameObject* widgetsPage = nullptr;
        engine::GameObject* artPage = nullptr;
        ButtonWithText* widgetsTab = nullptr;
        ButtonWithText* artTab = nullptr;
        std::vector<ButtonWithText*> countedButtons; // every tap on one of these is counted
        engine::ui::Label* tapsLabel = nullptr;
        engine::ui::Toggle* toggle = nullptr;
        engine::ui::Label* toggleLabel = nullptr;
        engine::ui::Slider* slider = nullptr;
        engine::ui::Label* sliderLabel = nullptr;
        engine::ui::InputField* input = nullptr;
        engine::ui::Label* greetingLabel = nullptr;
        ButtonWithText* okPopupButton = nullptr;
        ButtonWithText* yesNoPopupButton = nullptr;
        ButtonWithText* windowButton = nullptr;
        ButtonWithText* windowCloseButton = nullptr;
        ButtonWithText* settingsButton = nullptr; // opens the settings window
        GalleryWindow* window = nullptr;
        engine::ui::Label* answerLabel = nullptr;
        std::map<std::string, ButtonWithText*> soundButtons; // by clip name
        engine::ui::Label* playedLabel = nullptr;
        engine::platform::AudioSource* sounds = nullptr;
        engine::platform::AudioSource* music = nullptr;
    };

    static constexpr const char* WIDGETS_TAB_SPRITE_ON = "ButtonPrimary";
    static constexpr const char* TAB_SPRITE_OFF = "ButtonSecondary";

    void SetParts(const Parts& parts);
    // The clips the sound buttons play, by name.
    void SetClips(std::map<std::string, engine::platform::AudioClipPtr> clips) { _clips = std::move(clips); }

    int TapCount() const { return _taps; }
    // Clip names in the order they were started.
    const std::vector<std::string>& Played() const { return _played; }
    // Shows one page (false: the art and sound page).
    void ShowWidgetsPage(bool widgets);

protected:
    void Start() override;

private:
    template <class T> using H = engine::Handle<T>;
    void Wire();
    void OnCounted();
    void ShowMessages();
    void AskQuestion();
    void PlayClip(const std::string& name);
    void RefreshToggleLabel(bool on);
    void RefreshSliderLabel(float value);
    void RefreshGreeting(const std::string& name);

    H<engine::GameObject> _widgetsPage, _artPage;
    H<ButtonWithText> _widgetsTab, _artTab;
    std::vector<H<ButtonWithText>> _countedButtons;
    H<engine::ui::Label> _tapsLabel, _toggleLabel, _sliderLabel, _greetingLabel, _answerLabel, _playedLabel;
    H<engine::ui::Toggle> _toggle;
    H<engine::ui::Slider> _slider;
    H<engine::ui::InputField> _input;
    H<ButtonWithText> _okPopupButton, _yesNoPopupButton, _windowButton, _windowCloseButton, _settingsButton;
    H<GalleryWindow> _window;
    std::map<std::string, H<ButtonWithText>> _soundButtons;
    H<engine::platform::AudioSource> _sounds, _music;
    std::map<std::string, engine::platform::AudioClipPtr> _clips;

    engine::SubscriptionBag _wiring;
    int _taps = 0;
    int _confirmed = 0;
    std::string _answers; // the yes/no answers given, in order
    std::vector<std::string> _played;
};

} // namespace game
