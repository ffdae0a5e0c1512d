/*
 * Passes automation actions to the inner driver while the application runs, and changes their
 * meaning while it is paused. Input is then refused with an AutomationError, and waits become
 * clock movements. The pause state is read from Application on every call rather than kept here,
 * so a pause made elsewhere counts too.
 */
#include "engine/platform/ApplicationDriver.h"

#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"

#include <cmath>
#include <fmt/format.h>

namespace engine::platform {

// The action text is placed after "cannot", so callers pass a bare verb phrase such as "press a
// key".
void ApplicationDriver::RequireRunning(const char* action) const {
    if (Application::IsPaused())
        throw AutomationError(fmt::format("cannot {}: the game is paused (resume it first)", action));
}

void ApplicationDriver::WaitSeconds(float seconds) {
    if (Application::IsPaused())
        AdvanceClock(seconds);
    else
        _inner.WaitSeconds(seconds);
}

void ApplicationDriver::WaitFrames(int frames) {
    // 30 frames of 0.02 seconds move the clock by about 0.6 seconds in a single step, not frame by
    // frame.
    if (Application::IsPaused())
        AdvanceClock(double(frames) * _frameSeconds);
    else
        _inner.WaitFrames(frames);
}

void ApplicationDriver::Tap(const PointerTarget& target) {
    RequireRunning("tap");
    _inner.Tap(target);
}

void ApplicationDriver::Drag(const PointerTarget& from, const PointerTarget& to, float seconds) {
    RequireRunning("drag");
    _inner.Drag(from, to, seconds);
}

void ApplicationDriver::Scroll(const PointerTarget& target, Vec2 delta) {
    RequireRunning("scroll");
    _inner.Scroll(target, delta);
}

void ApplicationDriver::Type(const std::string& utf8) {
    RequireRunning("type");
    _inner.Type(utf8);
}

void ApplicationDriver::PressKey(KeyCode key) {
    RequireRunning("press a key");
    _inner.PressKey(key);
}

void ApplicationDriver::TapText(const std::string& text) {
    RequireRunning("tap");
    _inner.TapText(text);
}

size_t ApplicationDriver::RequestsInFlight() {
    return WebRequest::ActiveCount();
}

void ApplicationDriver::AdvanceClock(double seconds) {
    // Infinity and NaN stop here before they can reach the game's clock; zero and negative amounts
    // are passed on.
    if (!std::isfinite(seconds))
        throw AutomationError(fmt::format("cannot move the clock by {} seconds", seconds));
    if (!_moveClock)
        throw AutomationError("this game has no clock to move");
    // The clock moves before the event is raised, so handlers judge what is due by the new time.
    // While the game runs, only the clock moves.
    _moveClock(seconds);
    // What would have come due in the background during that time is handled now.
    if (Application::IsPaused())
        Application::OnWhilePaused.Invoke();
}

void ApplicationDriver::Pause() {
    if (Application::IsPaused())
        throw AutomationError("the game is paused already");
    Application::SetPaused(true);
}

void ApplicationDriver::Resume() {
    if (!Application::IsPaused())
        throw AutomationError("the game is not paused");
    Application::SetPaused(false);
}

bool ApplicationDriver::IsPaused() {
    return Application::IsPaused();
}

void ApplicationDriver::SetConnection(bool online) {
    // The two flags are opposites, so they differ exactly when the connection is already as asked:
    // online true with IsOffline() false throws "on already".
    if (WebRequest::IsOffline() != online)
        throw AutomationError(online ? "the connection is on already" : "the connection is off already");
    WebRequest::SetOffline(!online);
}

} // namespace engine::platform
