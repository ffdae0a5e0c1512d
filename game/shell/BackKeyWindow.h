#pragma once
// A window or popup as the Escape key sees it. While it is open, Escape belongs to it: to a back button
// on it when one is in front, otherwise to the window's own leaving step; it never reaches the screens
// or windows behind it.
namespace engine {
class GameObject;
}

namespace game {

class BackKeyWindow {
public:
    virtual ~BackKeyWindow() = default;
    // Open now: Escape stops here.
    virtual bool HoldsBackKey() const = 0;
    // Escape when no back button of this window is in front of it.
    virtual void OnBackKey() = 0;
};

} // namespace game
