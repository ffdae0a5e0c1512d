#pragma once
// What an automation script can ask of a running game: time passing, taps, drags, typing, and what a
// player would see. The headless test harness and the game's own script option implement it over the
// real event system (ui::UiAutomation). Every operation throws AutomationError with a message a
// person can act on ("no object at 'Canvas/Menu/Plya'; nearest existing path: 'Canvas/Menu'").
#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <iostream>
#include <stdexcept>
#include <string>

namespace engine {

class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a pointer goes: an element by its object path (its centre), a screen point in pixels (y down),
// or a world point (through the main camera).
struct PointerTarget {
    enum class Kind { Object, Screen, World };
    Kind kind = Kind::Screen;
    std::string path;
    Vec2 point;

    static PointerTarget Object(std::string path) { return {Kind::Object, std::move(path), {}}; }
    static PointerTarget Screen(Vec2 pixels) { return {Kind::Screen, {}, pixels}; }
    static PointerTarget World(Vec2 world) { return {Kind::World, {}, world}; }
    std::string ToString() const;
};

// The answer to "would a player see this?", with the reason when not.
struct Visibility {
    bool visible = false;
    std::string reason; // empty when visible
};

class AutomationDriver {
public:
    virtual ~AutomationDriver() = default;

    virtual void WaitSeconds(float seconds) = 0;
    virtual void WaitFrames(int frames) = 0;
    virtual void Tap(const PointerTarget& target) = 0;
    virtual void Drag(const PointerTarget& from, const PointerTarget& to, float seconds) = 0;
    // The mouse wheel at the target, `delta` in reference pixels (y > 0: turned away from the user).
    virtual void Scroll(const PointerTarget& target, Vec2 delta) = 0;
    // Into the input field that has the focus.
    virtual void Type(const std::string& utf8) = 0;
    virtual void PressKey(KeyCode key) = 0;
    // The visible text of the label on (or under) the object at `path`.
    virtual std::string ReadText(const std::string& path) = 0;
    virtual Visibility CheckVisible(const std::string& path) = 0;
    // Visible and the top-most raycast target at its centre is the element itself (or its child).
    virtual Visibility CheckTappable(const std::string& path) = 0;
    virtual void Screenshot(const std::string& name) = 0;

    // Taps the one visible, tappable button whose caption or accessible label reads `text` (markup
    // removed); none or several is an error listing the candidates.
    virtual void TapText(const std::string& text) {
        throw AutomationError("this driver cannot find buttons by their text (\"" + text + "\")");
    }
    // Some visible element reads `text`; when none does, the reason lists what is shown.
    virtual Visibility CheckShown(const std::string& text) {
        return {false, "this driver cannot read what is shown (\"" + text + "\")"};
    }
    // Requests to the network that have not been answered yet (0 for a driver that cannot tell).
    virtual size_t RequestsInFlight() { return 0; }
    // The game's board as the game writes it (its hook decides the notation); an error without one.
    virtual std::string ReadBoard() { throw AutomationError("this driver has no board to read"); }
    // ---- the game's surroundings: its clock, the application's pause, the network
    // Moves the game's clock (and the online service's with it) by `seconds`, backwards when negative.
    virtual void AdvanceClock(double seconds) {
        (void)seconds;
        throw AutomationError("this driver has no clock to move");
    }
    // What minimising and restoring the window do; an error when the game already is so. While paused
    // no frame runs: a wait moves the clock instead, and actions that need frames are refused.
    virtual void Pause() { throw AutomationError("this driver cannot pause the game"); }
    virtual void Resume() { throw AutomationError("this driver cannot resume the game"); }
    virtual bool IsPaused() { return false; }
    // Cuts the game off the network (every request fails as a refused connection does) or restores it;
    // an error when it already is so.
    virtual void SetConnection(bool online) {
        (void)online;
        throw AutomationError("this driver cannot change the connection");
    }

    // Where print commands write: standard output unless a driver says otherwise.
    virtual void PrintLine(const std::string& line) { std::cout << line << std::endl; }
};

} // namespace engine
