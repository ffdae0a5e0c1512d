#pragma once
// The automation driver of the program's --script option: the shared drivers (the application's,
// engine::platform::ApplicationDriver, over the interface's, ui::UiAutomation) with one addition: once
// the program must stop (the player closed the window, SIGINT or SIGTERM came), every further command
// fails with the reason instead of running on.
#include "engine/core/AutomationDriver.h"

#include <functional>
#include <string>

namespace game {

class ScriptDriver : public engine::AutomationDriver {
public:
    // `stopReason` answers why the script must stop, or empty while it may run on.
    ScriptDriver(engine::AutomationDriver& inner, std::function<std::string()> stopReason)
        : _inner(inner), _stopReason(std::move(stopReason)) {}

    void WaitSeconds(float seconds) override;
    void WaitFrames(int frames) override;
    void Tap(const engine::PointerTarget& target) override;
    void Drag(const engine::PointerTarget& from, const engine::PointerTarget& to, float seconds) override;
    void Scroll(const engine::PointerTarget& target, engine::Vec2 delta) override;
    void Type(const std::string& utf8) override;
    void PressKey(engine::KeyCode key) override;
    std::string ReadText(const std::string& path) override;
    engine::Visibility CheckVisible(const std::string& path) override;
    engine::Visibility CheckTappable(const std::string& path) override;
    void Screenshot(const std::string& name) override;
    void TapText(const std::string& text) override;
    engine::Visibility CheckShown(const std::string& text) override;
    std::string ReadBoard() override;
    // The program's web requests (the online service, the connection probe) not answered yet.
    size_t RequestsInFlight() override;
    void AdvanceClock(double seconds) override;
    void Pause() override;
    void Resume() override;
    bool IsPaused() override { return _inner.IsPaused(); }
    void SetConnection(bool online) override;

private:
    // Throws AutomationError with the reason once the program must stop.
    void RequireRunning() const;

    engine::AutomationDriver& _inner;
    std::function<std::string()> _stopReason;
};

} // namespace game
