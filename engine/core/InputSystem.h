#pragma once
// Per-world input state (a World system). The platform layer feeds pointer events (screen pixels,
// origin top-left, y down; ui::UiScreen holds the size), typed text and keys as they arrive between
// frames; at the start of each frame (World::OnFrameBegin) the events fed since the previous frame
// become that frame's input (wheel movement summed), so every query answers the same during the whole frame.
// Static shortcuts for game code are in Input.h.
#include "engine/core/Event.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class World;

enum class PointerPhase { Down, Move, Up };

struct PointerSample {
    PointerPhase phase;
    Vec2 position; // screen pixels, from the top-left corner, y down
    int button = 0;
};

// Typed text or one key press, in the order they were fed.
struct TextInputSample {
    std::string text; // empty for a key press
    std::optional<KeyCode> key;
};

class InputSystem {
public:
    static constexpr int BUTTON_COUNT = 3; // 0 is the primary pointer (left button, a touch)

    explicit InputSystem(World& world);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // ---- fed by the platform layer (or a test); positions in screen pixels
    void FeedPointerDown(Vec2 screenPos, int button = 0);
    void FeedPointerMove(Vec2 screenPos);
    void FeedPointerUp(Vec2 screenPos, int button = 0);
    void FeedText(std::string utf8);
    void FeedKey(KeyCode key);
    // Wheel or touchpad scrolling in canvas reference pixels, the distance a scroll view moves by:
    // y > 0 turns the wheel away from the user (the view goes up the list), x > 0 takes the view left.
    // Throws std::invalid_argument unless finite.
    void FeedScroll(Vec2 delta);

    // ---- this frame's state; buttons 0..2, anything else throws std::out_of_range
    // The button went down this frame.
    bool GetMouseButtonDown(int button) const;
    // The button was released this frame.
    bool GetMouseButtonUp(int button) const;
    // The button is held at the end of this frame's input.
    bool GetMouseButton(int button) const;
    Vec2 MousePosition() const { return _position; }
    bool GetKeyDown(KeyCode key) const;
    // Text typed this frame, concatenated.
    std::string InputString() const;
    // Scrolling fed for this frame, summed; zero without any.
    Vec2 ScrollDelta() const { return _scroll; }

    // Everything fed for this frame, in order (the event system replays it).
    const std::vector<PointerSample>& PointerSamples() const { return _framePointer; }
    const std::vector<TextInputSample>& TextSamples() const { return _frameText; }
    // Fed but not yet taken into a frame.
    bool HasPendingInput() const {
        return !_pendingPointer.empty() || !_pendingText.empty() || _pendingScroll != Vec2{};
    }

    // Raised at the start of a frame, after this frame's input was taken in.
    Event<> OnInputFrame;

private:
    void BeginFrame();
    static int CheckButton(int button);

    Subscription _frameBegin;
    Vec2 _position{};
    bool _held[BUTTON_COUNT] = {};
    bool _down[BUTTON_COUNT] = {};
    bool _up[BUTTON_COUNT] = {};
    std::vector<PointerSample> _pendingPointer, _framePointer;
    std::vector<TextInputSample> _pendingText, _frameText;
    Vec2 _pendingScroll{}, _scroll{};
};

} // namespace engine
