#pragma once
// Static shortcuts to the InputSystem of World::Current(), for game code ("was the primary pointer
// button released this frame?") and for the platform layer's feeds.
#include "engine/core/InputSystem.h"

namespace engine {

class Input {
public:
    Input() = delete;

    static InputSystem& System();

    static bool GetMouseButtonDown(int button) { return System().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return System().GetMouseButtonUp(button); }
    static bool GetMouseButton(int button) { return System().GetMouseButton(button); }
    static Vec2 MousePosition() { return System().MousePosition(); }
    static bool GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
    static std::string InputString() { return System().InputString(); }
    static Vec2 ScrollDelta() { return System().ScrollDelta(); }

    static void FeedPointerDown(Vec2 screenPos, int button = 0) {
        System().FeedPointerDown(screenPos, button);
    }
    static void FeedPointerMove(Vec2 screenPos) { System().FeedPointerMove(screenPos); }
    static void FeedPointerUp(Vec2 screenPos, int button = 0) { System().FeedPointerUp(screenPos, button); }
    static void FeedText(std::string utf8) { System().FeedText(std::move(utf8)); }
    static void FeedKey(KeyCode key) { System().FeedKey(key); }
    static void FeedScroll(Vec2 delta) { System().FeedScroll(delta); }
};

} // namespace engine
