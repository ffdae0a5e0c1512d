#pragma once
// A countdown bar: full and green when a turn starts, shrinking and turning red as the time runs out.
// It lives on an object that also carries a slider; when the value reaches zero the bar hides itself
// and raises OnTimeRanOut. Stopped means hidden; paused means shown and frozen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

class TimeSliderUI : public engine::Component {
public:
    engine::Event<> OnTimeRanOut;

    // Full bar of `time` seconds, running and shown; a pause already asked for still holds.
    void InitSlider(float time);
    // Not running, hidden.
    void StopTimer();
    void PauseTimer() { _isPaused = true; }
    void UnpauseTimer() { _isPaused = false; }

    bool IsRunning() const { return _isRunning; }
    bool IsPaused() const { return _isPaused; }
    engine::ui::Slider* GetSlider() const { return _slider.Get(); }
    // Set by whoever builds the bar.
    void SetSliderFillImage(engine::ui::Image* image) { _sliderFillImage = image; }

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshFillColor();

    engine::Handle<engine::ui::Image> _sliderFillImage;
    engine::Handle<engine::ui::Slider> _slider;
    bool _isRunning = false;
    bool _isPaused = false;
};

} // namespace game
