#pragma once
// The automation driver of the program's --script option: the shared interface driver (ui::UiAutomation)
// with one addition for windowed runs: once the player closes the window, every further command fails
// with a message saying so instead of running on in a window nobody sees.
#include "engine/core/AutomationDriver.h"
#include "engine/ui/UiAutomation.h"

namespace game {

class ScriptDriver : public engine::AutomationDriver {
public:
    explicit ScriptDriver(engine::ui::UiAutomation& inner) : _inner(inner) {}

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

private:
    // Throws AutomationError once the program has been asked to quit.
    void RequireRunning() const;

    engine::ui::UiAutomation& _inner;
};

} // namespace game
