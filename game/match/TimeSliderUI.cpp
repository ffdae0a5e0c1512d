/*
 * Runs a countdown on the slider beside it: InitSlider fills and shows the bar, Update takes off
 * the frame's time and recolours the fill, and at zero the bar stops.
 */
#include "game/match/TimeSliderUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Constants.h"

namespace game {

void TimeSliderUI::Awake() {
    _slider = GetComponent<engine::ui::Slider>();
    if (!_slider)
        engine::Log::Error("[TimeSliderUI] '" + GetGameObject().Name() + "' has no slider");
    else
        _slider->SetMinValue(0);
}

void TimeSliderUI::InitSlider(float time) {
    if (auto* slider = _slider.Get()) {
        slider->SetMaxValue(time);
        slider->SetValue(time);
    }
    _isRunning = true;
    GetGameObject().SetActive(true);
    RefreshFillColor();
}

void TimeSliderUI::StopTimer() {
    _isRunning = false;
    GetGameObject().SetActive(false);
}

void TimeSliderUI::Update() {
    auto* slider = _slider.Get();
    if (!slider || !_isRunning || _isPaused)
        return;
    slider->SetValue(slider->Value() - engine::Time::DeltaTime());
    RefreshFillColor();
    if (slider->Value() <= 0) {
        // Stopping comes first, so a listener that calls InitSlider for the next turn does not
        // have its restart undone here.
        StopTimer();
        OnTimeRanOut.Invoke();
    }
}

void TimeSliderUI::RefreshFillColor() {
    auto* slider = _slider.Get();
    auto* fill = _sliderFillImage.Get();
    if (!slider || !fill)
        return;
    const float max = slider->MaxValue();
    // With 5 of 20 seconds left t is 0.25, a quarter of the way from red to green; a maximum of
    // zero gives plain red.
    const float t = max > 0 ? slider->Value() / max : 0.0f;
    fill->SetColor(Color::Lerp(Constants::RED, Constants::GREEN, t));
}

} // namespace game
