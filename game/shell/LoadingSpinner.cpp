#include "game/shell/LoadingSpinner.h"

#include "engine/core/Time.h"
#include "game/core/Clock.h"
#include "game/core/Constants.h"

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

void LoadingSpinner::Start() {
    if (IsDuplicate())
        return;
    _startTime = engine::Time::UnscaledTime();
    // The spinner lives for the whole run.
    if (_links.follow)
        _links.follow(*this, _subscriptions);
}

void LoadingSpinner::Update() {
    if (!IsSpinnerVisible())
        return;
    // The network does not stop with game time: the icon turns on the real clock.
    const double now = engine::Time::UnscaledTime();
    if (auto* icon = _spinnerIcon.Get(); icon && now - _startTime >= TIME_STEP) {
        icon->SetLocalRotation(icon->LocalRotation() + ONE_STEP_ANGLE);
        _startTime = now;
    }
    if (!_spinnerIsVisible)
        return;
    _spinnerRunningTime += engine::Time::DeltaTime();
    if (_spinnerRunningTime > Constants::DISCONNECT_MAX_TIME) {
        OnSpinnerReachedTimeout();
        HideLoadingSpinner();
    }
}

bool LoadingSpinner::ScreenAllowedToShowSpinnerIsActive() const {
    return _links.rankedMatchRunning && _links.rankedMatchRunning();
}

void LoadingSpinner::RefreshSpinner(bool internetIsAvailable) {
    if (internetIsAvailable)
        HideLoadingSpinner();
    else
        ShowLoadingSpinner();
}

void LoadingSpinner::ShowLoadingSpinner() {
    if (_spinnerIsVisible || !ScreenAllowedToShowSpinnerIsActive())
        return;
    _spinnerIsVisible = true;
    _spinnerRunningTime = 0;
    ShowVeil();
}

void LoadingSpinner::HideLoadingSpinner() {
    if (!_spinnerIsVisible)
        return;
    _spinnerIsVisible = false;
    if (!_isWaiting)
        HideVeil();
}

void LoadingSpinner::OnAppGoPause() {
    _goPauseTime = Clock::Now();
}

void LoadingSpinner::OnAppGoUnpause() {
    // Away too long: the match is lost whether or not the spinner showed (nothing outside a ranked match
    // listens for it).
    if ((Clock::Now() - _goPauseTime).TotalSeconds() > Constants::DISCONNECT_MAX_TIME) {
        OnSpinnerReachedTimeout();
        HideLoadingSpinner();
    }
}

void LoadingSpinner::ShowVeil() {
    if (_veilIsShown)
        return;
    _veilIsShown = true;
    FadeIn();
    if (auto* spinner = _spinner.Get())
        spinner->SetActive(true);
    _startTime = engine::Time::UnscaledTime();
}

void LoadingSpinner::HideVeil() {
    if (!_veilIsShown)
        return;
    _veilIsShown = false;
    engine::Handle<LoadingSpinner> self(this);
    FadeOut()->OnComplete([self] {
        // Shown again meanwhile: stays.
        if (self && !self->_veilIsShown)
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
    ShowVeil();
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
    if (!_spinnerIsVisible)
        HideVeil();
    if (then)
        then();
}

} // namespace game
