/*
 * Buffers input as it is fed and turns it into a stable per-frame state. The Feed methods validate
 * and append to pending queues; BeginFrame, called by the world's frame-begin event, moves those
 * queues into the frame lists and replays the pointer samples to work out button state. Queries
 * read only the frame side, so input fed during a frame shows up in the next one.
 */
#include "engine/core/InputSystem.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {
void CheckPosition(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw std::invalid_argument("pointer position must be finite");
}
} // namespace

InputSystem::InputSystem(World& world) {
    _frameBegin = world.OnFrameBegin.Subscribe([this] { BeginFrame(); });
}

// Returns the button so that it can be used directly as an index. In the feeds it throws before
// anything is queued.
int InputSystem::CheckButton(int button) {
    if (button < 0 || button >= BUTTON_COUNT)
        throw std::out_of_range("pointer button " + std::to_string(button) + " is not in 0.." +
                                std::to_string(BUTTON_COUNT - 1));
    return button;
}

void InputSystem::FeedPointerDown(Vec2 p, int button) {
    CheckPosition(p);
    _pendingPointer.push_back({PointerPhase::Down, p, CheckButton(button)});
}

void InputSystem::FeedPointerMove(Vec2 p) {
    CheckPosition(p);
    // The button is a filler here; BeginFrame does not read it for moves.
    _pendingPointer.push_back({PointerPhase::Move, p, 0});
}

void InputSystem::FeedPointerUp(Vec2 p, int button) {
    CheckPosition(p);
    _pendingPointer.push_back({PointerPhase::Up, p, CheckButton(button)});
}

void InputSystem::FeedText(std::string utf8) {
    // Empty text is dropped, since an empty string marks a key press in the samples.
    if (!utf8.empty())
        _pendingText.push_back({std::move(utf8), std::nullopt});
}

void InputSystem::FeedKey(KeyCode key) {
    _pendingText.push_back({{}, key});
}

void InputSystem::FeedScroll(Vec2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y))
        throw std::invalid_argument("scroll delta must be finite");
    _pendingScroll = _pendingScroll + delta;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return _down[CheckButton(button)];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return _up[CheckButton(button)];
}
bool InputSystem::GetMouseButton(int button) const {
    return _held[CheckButton(button)];
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    // Text samples carry no key, and an empty optional never equals one.
    return std::any_of(_frameText.begin(), _frameText.end(),
                       [key](const TextInputSample& s) { return s.key == key; });
}

std::string InputSystem::InputString() const {
    std::string out;
    for (auto& s : _frameText)
        out += s.text;
    return out;
}

void InputSystem::BeginFrame() {
    _framePointer = std::move(_pendingPointer);
    // A moved-from vector has unspecified contents, so it is cleared before reuse.
    _pendingPointer.clear();
    _frameText = std::move(_pendingText);
    _pendingText.clear();
    _scroll = std::exchange(_pendingScroll, Vec2{});
    // Down and up last one frame, while _held carries over.
    std::fill(std::begin(_down), std::end(_down), false);
    std::fill(std::begin(_up), std::end(_up), false);
    for (const auto& s : _framePointer) {
        _position = s.position;
        // Only real transitions count, so a repeated Down or a stray Up changes nothing but the
        // position. A quick click with Down and Up in one frame sets both _down and _up and leaves
        // _held false.
        if (s.phase == PointerPhase::Down && !_held[s.button]) {
            _held[s.button] = true;
            _down[s.button] = true;
        } else if (s.phase == PointerPhase::Up && _held[s.button]) {
            _held[s.button] = false;
            _up[s.button] = true;
        }
    }
    // Raised last, so subscribers see the finished state.
    OnInputFrame.Invoke();
}

} // namespace engine
