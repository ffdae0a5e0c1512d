#pragma once
// The main menu as the screens and windows below it see it. The menu joins every feature, so it sits
// above them all; they reach it through this: the way back from a match or a screen, and the nickname
// question it asks.
#include "engine/core/World.h"

#include <functional>

namespace game {

class IMainMenu {
public:
    virtual ~IMainMenu() = default;
    // Turns on (when off), then runs its pending action once.
    virtual void TurnOnScreen() = 0;
    virtual void TurnOffScreen() = 0;
    // The way back from a match: the rate-us question first when it is due, then the menu.
    virtual void BackToMainMenu() = 0;
    // `onFinish` (may be empty) runs once the service has taken the nickname.
    virtual void ShowEnterNicknamePopup(std::function<void()> onFinish) = 0;

    // The menu of `world`, shown or not; null when the world has none.
    static IMainMenu* Of(const engine::World& world) { return world.FindObjectOfType<IMainMenu>(true); }
};

} // namespace game
