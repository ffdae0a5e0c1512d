#include "game/ui/LoadingSpinner.h"

#include "engine/core/Time.h"

#include <chrono>

namespace game {

void LoadingSpinner::SetParts(engine::GameObject* spinner, engine::GameObject* icon) {
    _spinner = spinner;
    _spinnerIcon = icon;
}

void LoadingSpinner::Awake() {
    Fader<LoadingSpinner>::Awake();
    if (IsDuplicate())
        return;
    SetAnimTime(ANIM_TIME);
    // Transparent and letting input through until it is first shown.
    GetControlGroup()->SetAlpha(0.0f);
    GetControlGroup()->SetBlocksRaycasts(false);
    if (auto* spinner = _spinner.Get())
        spinner->SetActive(false);
    _startTime = engine::Time::UnscaledTime();
}

void LoadingSpinner::Update() {
    auto* icon = _spinnerIcon.Get();
    if (!icon || !_spinnerIsVisible)
        return;
    // The network does not stop with game time: the icon turns on the real clock.
    const double now = engine::Time::UnscaledTime();
    if (now - _startTime >= TIME_STEP) {
        icon->SetLocalRotation(icon->LocalRotation() + ONE_STEP_ANGLE);
        _startTime = now;
    }
}

void LoadingSpinner::ShowLoadingSpinner() {
    if (_spinnerIsVisible)
        return;
    FadeIn();
    if (auto* spinner = _spinner.Get())
        spinner->SetActive(true);
    _spinnerIsVisible = true;
    _startTime = engine::Time::UnscaledTime();
}

void LoadingSpinner::HideLoadingSpinner() {
    if (!_spinnerIsVisible)
        return;
    _spinnerIsVisible = false;
    engine::Handle<LoadingSpinner> self(this);
    FadeOut()->OnComplete([self] {
        // Shown again meanwhile: stays.
        if (self && !self->_spinnerIsVisible)
            if (auto* spinner = self->_spinner.Get())
                spinner->SetActive(false);
    });
}

bool LoadingSpinner::WaitBehindSpinner(std::function<bool()> answered, float maxSeconds, Action then) {
    if (_isWaiting)
        return false;
    if (!answered || answered()) {
        if (then)
            then();
        return true;
    }
    _isWaiting = true;
    ShowLoadingSpinner();
    engine::StartRoutine(*this, Wait(std::move(answered), maxSeconds, std::move(then)));
    return true;
}

engine::Routine LoadingSpinner::Wait(std::function<bool()> answered, float maxSeconds, Action then) {
    // What it waits for comes over the network, whose time-outs run on the wall clock: so does the
    // bound (a headless game's frames run faster than real time).
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<float>(maxSeconds));
    co_await engine::WaitUntil(
        [answered, deadline] { return answered() || std::chrono::steady_clock::now() >= deadline; });
    _isWaiting = false;
    HideLoadingSpinner();
    if (then)
        then();
}

} // namespace game
