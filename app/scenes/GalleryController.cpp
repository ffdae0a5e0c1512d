/*
 * Connects the gallery's controls to visible reactions. SetParts must come before Start, because
 * Wire subscribes through the handles stored there and Start then fills the labels for the first
 * time. After that, control arrives through events: a click or a changed value runs a handler,
 * which updates a counter or string and writes it to a label. Widgets are reached through handles
 * tested at the moment of use, so a gallery lacking some part still runs the rest. The popup
 * callbacks share one answer label, so the latest confirmation or answer replaces what stood
 * there.
 */
#include "app/scenes/GalleryController.h"

#include "app/scenes/GalleryWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioMixer.h"
#include "game/audio/GameSounds.h"
#include "game/menu/SettingsWindow.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/YesNoPopupWindow.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

// Turns the builder's raw pointers into handles. Both containers are emptied first, so a second
// call replaces the buttons instead of adding to them; emplace would also leave an old button in
// place under a repeated clip name. Nothing is subscribed here, so parts set after Start stay
// unwired.
void GalleryController::SetParts(const Parts& p) {
    _widgetsPage = p.widgetsPage;
    _artPage = p.artPage;
    _widgetsTab = p.widgetsTab;
    _artTab = p.artTab;
    _countedButtons.clear();
    for (auto* b : p.countedButtons)
        _countedButtons.emplace_back(b);
    _tapsLabel = p.tapsLabel;
    _toggle = p.toggle;
    _toggleLabel = p.toggleLabel;
    _slider = p.slider;
    _sliderLabel = p.sliderLabel;
    _input = p.input;
    _greetingLabel = p.greetingLabel;
    _okPopupButton = p.okPopupButton;
    _yesNoPopupButton = p.yesNoPopupButton;
    _windowButton = p.windowButton;
    _windowCloseButton = p.windowCloseButton;
    _settingsButton = p.settingsButton;
    _window = p.window;
    _answerLabel = p.answerLabel;
    _soundButtons.clear();
    for (auto& [name, b] : p.soundButtons)
        _soundButtons.emplace(name, b);
    _playedLabel = p.playedLabel;
    _sounds = p.sounds;
    _music = p.music;
}

// The labels are filled by direct calls, so they match the toggle and slider before the first
// change event. The greeting starts from an empty name.
void GalleryController::Start() {
    Wire();
    ShowWidgetsPage(true);
    if (auto* t = _toggle.Get())
        RefreshToggleLabel(t->IsOn());
    if (auto* s = _slider.Get())
        RefreshSliderLabel(s->Value());
    RefreshGreeting("");
}

// Empties the bag before subscribing, so that a repeated run would not pile new subscriptions on
// the ones held there and count one tap twice.
void GalleryController::Wire() {
    _wiring.Clear();
    H<GalleryController> self(this);
    // Every action checks that the controller still lives: buttons may outlive it by a frame.
    auto on = [&](const H<ButtonWithText>& button, auto action) {
        // A missing button is skipped. The action is copied into the subscription, which outlives
        // this helper.
        if (auto* b = button.Get())
            _wiring += b->OnClickAction.Subscribe([self, action] {
                if (self)
                    action(*self.Get());
            });
    };
    on(_widgetsTab, [](GalleryController& c) { c.ShowWidgetsPage(true); });
    on(_artTab, [](GalleryController& c) { c.ShowWidgetsPage(false); });
    for (const auto& b : _countedButtons)
        on(b, [](GalleryController& c) { c.OnCounted(); });
    on(_okPopupButton, [](GalleryController& c) { c.ShowMessages(); });
    on(_yesNoPopupButton, [](GalleryController& c) { c.AskQuestion(); });
    // The settings window is looked up at the click, not while wiring, so it need not exist yet
    // when Start runs.
    on(_settingsButton, [](GalleryController&) {
        if (auto* settings = SettingsWindow::Instance())
            settings->ShowWindow();
    });
    on(_windowButton, [](GalleryController& c) {
        if (auto* w = c._window.Get())
            w->ShowWindow();
    });
    on(_windowCloseButton, [](GalleryController& c) {
        if (auto* w = c._window.Get())
            w->CloseWindow();
    });
    for (const auto& [name, button] : _soundButtons) {
        // The callback owns its copy of the name; a reference to the map's key would dangle once
        // SetParts clears the map.
        const std::string clip = name;
        on(button, [clip](GalleryController& c) { c.PlayClip(clip); });
    }
    // The toggle, slider and input subscribe directly, because their events carry a value that the
    // helper above has no way to pass on.
    if (auto* t = _toggle.Get())
        _wiring += t->OnValueChanged.Subscribe([self](bool on) {
            if (self)
                self->RefreshToggleLabel(on);
        });
    if (auto* s = _slider.Get())
        _wiring += s->OnValueChanged.Subscribe([self](float v) {
            if (self)
                self->RefreshSliderLabel(v);
        });
    if (auto* i = _input.Get())
        _wiring += i->OnValueChanged.Subscribe([self](const std::string& text) {
            if (self)
                self->RefreshGreeting(text);
        });
}

// The two pages get opposite states from one flag, so they can't be left open together. With
// false, the art page is active and its tab takes the highlighted sprite.
void GalleryController::ShowWidgetsPage(bool widgets) {
    if (auto* page = _widgetsPage.Get())
        page->SetActive(widgets);
    if (auto* page = _artPage.Get())
        page->SetActive(!widgets);
    // The open page's tab is the highlighted one.
    if (auto* tab = _widgetsTab.Get())
        ButtonExtensions::SetSprite(*tab->GetButton(), widgets ? WIDGETS_TAB_SPRITE_ON : TAB_SPRITE_OFF);
    if (auto* tab = _artTab.Get())
        ButtonExtensions::SetSprite(*tab->GetButton(), widgets ? TAB_SPRITE_OFF : WIDGETS_TAB_SPRITE_ON);
}

// One total for the whole group of counted buttons; it grows even when there is no label to show
// it.
void GalleryController::OnCounted() {
    ++_taps;
    if (auto* label = _tapsLabel.Get())
        label->SetText(fmt::format("Taps: {}", _taps));
}

void GalleryController::ShowMessages() {
    OKPopupWindow* popup = OKPopupWindow::Instance();
    if (!popup)
        return;
    H<GalleryController> self(this);
    auto confirmed = [self] {
        if (!self)
            return;
        // Both messages use this callback and the counter is not reset, so one press of the popup
        // button leads to 1 and then 2, and the next press continues with 3.
        ++self->_confirmed;
        if (auto* label = self->_answerLabel.Get())
            label->SetText(fmt::format("Messages read: {}", self->_confirmed));
    };
    // The second waits in the popup's queue and follows the first.
    popup->ShowPopup(
        Message("First message", "Two messages were sent at once. This is the first.", "Next", confirmed));
    popup->ShowPopup(
        Message("Second message", "It waited in the queue until the first one closed.", "OK", confirmed));
}

void GalleryController::AskQuestion() {
    YesNoPopupWindow* popup = YesNoPopupWindow::Instance();
    if (!popup)
        return;
    // A new round starts a new list; the label keeps its old text until the first answer comes.
    _answers.clear();
    H<GalleryController> self(this);
    // Makes one callback per answer. It stores just the pointer, which stays valid because the
    // texts passed in are string literals.
    auto answer = [self](const char* text) {
        return [self, text] {
            if (!self)
                return;
            // Answering "yes" and then "later" gives "yes, later". The conversion to std::string
            // is needed, since two plain character pointers can't be added.
            self->_answers += (self->_answers.empty() ? "" : ", ") + std::string(text);
            if (auto* label = self->_answerLabel.Get())
                label->SetText("Answers: " + self->_answers);
        };
    };
    // Two questions at once: the second waits in the popup's queue.
    popup->ShowPopup(
        Message("A question", "Do you like the way this looks?", "Yes", answer("yes"), "No", answer("no")));
    popup->ShowPopup(Message("Another one", "Shall we play a match after this?", "Sure", answer("sure"),
                             "Later", answer("later")));
}

// Looks the clip up by name, then chooses the source: music has its own, so it can be stopped by
// itself, and other clips go to the shared sounds source. An unknown name is logged and changes
// nothing.
void GalleryController::PlayClip(const std::string& name) {
    auto it = _clips.find(name);
    if (it == _clips.end()) {
        engine::Log::Warning("[Gallery] no clip named '{}'", name);
        return;
    }
    auto* label = _playedLabel.Get();
    if (name == GameSounds::MUSIC_CLIP) {
        engine::platform::AudioSource* music = _music.Get();
        if (!music)
            return;
        // The music button starts and stops the loop.
        if (music->IsPlaying()) {
            music->Stop();
            if (label)
                label->SetText("Music stopped");
            return;
        }
        music->clip = it->second;
        music->loop = true;
        music->Play();
    } else if (auto* sounds = _sounds.Get()) {
        sounds->PlayOneShot(it->second);
    } else {
        return;
    }
    // Reached when a clip was started; stopping the music or lacking a source returns earlier.
    // Starting, stopping and restarting the music therefore records its name twice.
    _played.push_back(name);
    if (label)
        label->SetText("Played: " + name);
}

void GalleryController::RefreshToggleLabel(bool on) {
    if (auto* label = _toggleLabel.Get())
        label->SetText(on ? "Switch: on" : "Switch: off");
}

// Rounds to the nearest percent: 0.678 becomes 67.8 and shows as 68%, where a bare cast would cut
// it to 67%.
void GalleryController::RefreshSliderLabel(float value) {
    if (auto* label = _sliderLabel.Get())
        label->SetText(fmt::format("Volume: {}%", static_cast<int>(std::lround(value * 100))));
}

void GalleryController::RefreshGreeting(const std::string& name) {
    if (auto* label = _greetingLabel.Get())
        label->SetText(name.empty() ? "Hello, stranger!" : "Hello, " + name + "!");
}

} // namespace game
