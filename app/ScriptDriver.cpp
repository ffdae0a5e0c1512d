/*
 * Wraps another driver and puts one check in front of its commands: RequireRunning asks the stop
 * callback, and only when it gives no reason does the call go on to _inner with its arguments and
 * result unchanged. IsPaused, defined in the header, is the exception and is forwarded without the
 * check. The inner driver is held by reference, so it must outlive this object.
 */
#include "app/ScriptDriver.h"

namespace game {

// A missing callback counts as no reason to stop, because calling an empty std::function would
// throw std::bad_function_call. The text of the reason becomes the text of the error.
void ScriptDriver::RequireRunning() const {
    if (std::string reason = _stopReason ? _stopReason() : std::string(); !reason.empty())
        throw engine::AutomationError(reason);
}

// The check runs once, before the wait begins. A stop asked for during the wait is reported here
// by the next checked command.
void ScriptDriver::WaitSeconds(float seconds) {
    RequireRunning();
    _inner.WaitSeconds(seconds);
}

void ScriptDriver::WaitFrames(int frames) {
    RequireRunning();
    _inner.WaitFrames(frames);
}

void ScriptDriver::Tap(const engine::PointerTarget& target) {
    RequireRunning();
    _inner.Tap(target);
}

void ScriptDriver::Drag(const engine::PointerTarget& from, const engine::PointerTarget& to, float seconds) {
    RequireRunning();
    _inner.Drag(from, to, seconds);
}

void ScriptDriver::Scroll(const engine::PointerTarget& target, engine::Vec2 delta) {
    RequireRunning();
    _inner.Scroll(target, delta);
}

void ScriptDriver::Type(const std::string& utf8) {
    RequireRunning();
    _inner.Type(utf8);
}

void ScriptDriver::PressKey(engine::KeyCode key) {
    RequireRunning();
    _inner.PressKey(key);
}

// Queries are checked like actions, so a script that only reads or polls also ends once a stop is
// asked for.
std::string ScriptDriver::ReadText(const std::string& path) {
    RequireRunning();
    return _inner.ReadText(path);
}

engine::Visibility ScriptDriver::CheckVisible(const std::string& path) {
    RequireRunning();
    return _inner.CheckVisible(path);
}

engine::Visibility ScriptDriver::CheckTappable(const std::string& path) {
    RequireRunning();
    return _inner.CheckTappable(path);
}

void ScriptDriver::Screenshot(const std::string& name) {
    RequireRunning();
    _inner.Screenshot(name);
}

void ScriptDriver::TapText(const std::string& text) {
    RequireRunning();
    _inner.TapText(text);
}

engine::Visibility ScriptDriver::CheckShown(const std::string& text) {
    RequireRunning();
    return _inner.CheckShown(text);
}

std::string ScriptDriver::ReadBoard() {
    RequireRunning();
    return _inner.ReadBoard();
}

// Throws rather than answering 0 on a stop, so a script waiting for requests to finish cannot
// mistake the stop for an idle network.
size_t ScriptDriver::RequestsInFlight() {
    RequireRunning();
    return _inner.RequestsInFlight();
}

void ScriptDriver::AdvanceClock(double seconds) {
    RequireRunning();
    _inner.AdvanceClock(seconds);
}

void ScriptDriver::Pause() {
    RequireRunning();
    _inner.Pause();
}

void ScriptDriver::Resume() {
    RequireRunning();
    _inner.Resume();
}

void ScriptDriver::SetConnection(bool online) {
    RequireRunning();
    _inner.SetConnection(online);
}

} // namespace game
