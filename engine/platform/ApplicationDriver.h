#pragma once
// An automation driver over another (the interface driver, ui::UiAutomation) that adds what belongs to
// the application as a whole: the game's clock, pausing as minimising the window does, and the
// network. The program's --script option and the test harness both drive the game through it.
//
// Paused, the game runs no frame, as a minimised window runs none: a wait moves the clock by its time
// instead (a minimised game's wall clock goes on) and then raises Application::OnWhilePaused once, and
// actions that need frames (taps, drags, typing) are refused with "the game is paused". Reading what
// is shown and screenshots still work.
#include "engine/core/AutomationDriver.h"

#include <functional>

namespace engine::platform {

class ApplicationDriver : public AutomationDriver {
public:
    // Moves the game's clock by a number of seconds (the platform layer does not own that clock).
    using ClockMover = std::function<void(double seconds)>;

    // `frameSeconds` is the length of one of the inner driver's frames, what a paused frame wait moves
    // the clock by per frame.
    ApplicationDriver(AutomationDriver& inner, float frameSeconds, ClockMover moveClock)
        : _inner(inner), _frameSeconds(frameSeconds), _moveClock(std::move(moveClock)) {}

    void WaitSeconds(float seconds) override;
    void WaitFrames(int frames) override;
    void Tap(const PointerTarget& target) override;
    void Drag(const PointerTarget& from, const PointerTarget& to, float seconds) override;
    void Scroll(const PointerTarget& target, Vec2 delta) override;
    void Type(const std::string& utf8) override;
    void PressKey(KeyCode key) override;
    std::string ReadText(const std::string& path) override { return _inner.ReadText(path); }
    Visibility CheckVisible(const std::string& path) override { return _inner.CheckVisible(path); }
    Visibility CheckTappable(const std::string& path) override { return _inner.CheckTappable(path); }
    void Screenshot(const std::string& name) override { _inner.Screenshot(name); }
    void TapText(const std::string& text) override;
    Visibility CheckShown(const std::string& text) override { return _inner.CheckShown(text); }
    // The web requests of the process not answered yet.
    size_t RequestsInFlight() override;
    std::string ReadBoard() override { return _inner.ReadBoard(); }
    void PrintLine(const std::string& line) override { _inner.PrintLine(line); }

    void AdvanceClock(double seconds) override;
    void Pause() override;
    void Resume() override;
    bool IsPaused() override;
    void SetConnection(bool online) override;

private:
    // Throws AutomationError while paused: a paused game takes no input.
    void RequireRunning(const char* action) const;

    AutomationDriver& _inner;
    float _frameSeconds;
    ClockMover _moveClock;
};

} // namespace engine::platform
