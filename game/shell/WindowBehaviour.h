#pragma once
// A window drawn over the screens. It fades in and out through the control group on its own object
// and takes input only while open:
//
//   Closed   inactive (or active at alpha 0 until its container hides it), locked
//   Opening  active, unlocked, alpha rising to 1        (ShowWindow)
//   Open     active, unlocked, alpha 1: IsVisible()
//   Closing  active, locked, alpha falling to 0         (CloseWindow, or the object deactivated)
//
// Showing a closing window stops its fade-out (its close action never runs) and fades back in from
// where it is; closing an opening window stops the fade-in and fades out over the full time. An
// optional clickable area (typically the dimmed backdrop) force-closes the window.
//
// A subclass that overrides CloseWindow() adds `using WindowBehaviour<T>::CloseWindow;` to keep the
// CloseWindow(action) form visible.
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/shell/BackKeyWindow.h"
#include "game/shell/ControlGroupExtensions.h"
#include "game/shell/Screen.h"

#include <functional>

namespace game {

template <class T> class WindowBehaviour : public Screen<T>, public BackKeyWindow {
public:
    // Escape (BackKeyHandler): an open window holds it; without a back button in front it closes as a
    // touch outside it would, unless it is locked (waiting for an answer).
    bool HoldsBackKey() const override { return _isOpen; }
    void OnBackKey() override {
        if (controlGroup && controlGroup->Interactable())
            ForceCloseWindow();
    }
    // True from the start of ShowWindow until the start of CloseWindow.
    bool IsOpen() const { return _isOpen; }
    // Open and fully faded in.
    bool IsVisible() const { return _isOpen && controlGroup && controlGroup->Alpha() == 1.0f; }

    virtual void ShowWindow();
    virtual void CloseWindow() { CloseWindow(nullptr); }
    // `closeWindowAction` (may be empty) runs once the window has finished closing; it never runs when
    // the window was not open, or when it is shown again before the fade-out ends.
    void CloseWindow(std::function<void()> closeWindowAction);

    float AnimTime() const { return animTime; }
    engine::ui::ControlGroup* GetControlGroup() const { return controlGroup; }
    engine::ui::Button* GetCloseWindowClickableArea() const { return _closeWindowClickableArea.Get(); }
    // Set by whoever builds the window; a click on it calls ForceCloseWindow().
    void SetCloseWindowClickableArea(engine::ui::Button* area);

protected:
    // The reaction to the clickable close area: a plain close.
    virtual void ForceCloseWindow() { CloseWindow(); }
    void SetIsOpen(bool open) { _isOpen = open; }

    void Awake() override;
    // A window hidden by deactivation ends closed.
    void OnDisable() override { CloseWindow(); }
    void OnDestroy() override;

    // Seconds of the fade-in and of the fade-out.
    float animTime = 0.5f;
    // The control group on the window's own object, taken in Awake.
    engine::ui::ControlGroup* controlGroup = nullptr;

private:
    void RegisterCloseArea();
    void Fade(float alpha, float delay, std::function<void()> onComplete);

    bool _isOpen = false;
    bool _awoken = false;
    engine::Handle<engine::ui::Button> _closeWindowClickableArea;
};

template <class T> void WindowBehaviour<T>::ShowWindow() {
    if (_isOpen)
        return;
    _isOpen = true;
    this->TurnOnScreen();
    if (!controlGroup)
        return; // a duplicate that never took a group
    ControlGroupExtensions::UnlockGroup(*controlGroup);
    engine::tween::KillTweensOf(controlGroup, false);
    // Starts one frame late, so the first frame of a freshly activated window is not skipped over.
    Fade(1.0f, engine::Time::DeltaTime(), nullptr);
}

template <class T> void WindowBehaviour<T>::CloseWindow(std::function<void()> closeWindowAction) {
    if (!_isOpen)
        return;
    if (controlGroup)
        engine::tween::KillTweensOf(controlGroup, false);
    _isOpen = false;
    if (!controlGroup)
        return;
    ControlGroupExtensions::LockGroup(*controlGroup);
    engine::Handle<WindowBehaviour> self(this);
    Fade(0.0f, 0.0f, [self, action = std::move(closeWindowAction)] {
        if (self)
            self->TurnOffScreen();
        if (action)
            action();
    });
}

template <class T> void WindowBehaviour<T>::Fade(float alpha, float delay, std::function<void()> onComplete) {
    auto tween = engine::ui::Fade(*controlGroup, alpha, animTime);
    if (delay > 0)
        tween->SetDelay(delay);
    if (onComplete)
        tween->OnComplete(std::move(onComplete));
}

template <class T> void WindowBehaviour<T>::Awake() {
    Screen<T>::Awake();
    _awoken = true;
    if (this->IsDuplicate())
        return;
    controlGroup = this->template GetComponent<engine::ui::ControlGroup>();
    if (!controlGroup) {
        engine::Log::Error("[WindowBehaviour] window '" + this->GetGameObject().Name() +
                           "' has no control group; one is added.");
        controlGroup = &this->GetGameObject().template AddComponent<engine::ui::ControlGroup>();
    }
    controlGroup->SetAlpha(0);
    ControlGroupExtensions::LockGroup(*controlGroup);
    RegisterCloseArea();
}

template <class T> void WindowBehaviour<T>::OnDestroy() {
    if (controlGroup)
        engine::tween::KillTweensOf(controlGroup, false);
    Screen<T>::OnDestroy();
}

template <class T> void WindowBehaviour<T>::SetCloseWindowClickableArea(engine::ui::Button* area) {
    _closeWindowClickableArea = area;
    if (_awoken && !this->IsDuplicate())
        RegisterCloseArea();
}

template <class T> void WindowBehaviour<T>::RegisterCloseArea() {
    auto* area = _closeWindowClickableArea.Get();
    if (!area)
        return;
    engine::Handle<WindowBehaviour> self(this);
    area->AddListener([self] {
        if (self)
            self->ForceCloseWindow();
    });
}

} // namespace game
