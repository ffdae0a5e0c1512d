#pragma once
// Shortcuts on buttons: give a button exactly one click action, change the sprite of its image.
#include "engine/ui/Button.h"

#include <functional>
#include <string>

namespace game {

class ButtonExtensions {
public:
    ButtonExtensions() = delete;

    // Drops every click listener of the button, then adds `action`: the button has exactly this one.
    static void RegisterButton(engine::ui::Button& button, std::function<void()> action);
    // The override sprite of the button's image (its target graphic, or the image on its object).
    static void OverrideSprite(engine::ui::Button& button, std::string sprite);
    static void SetSprite(engine::ui::Button& button, std::string sprite);
};

} // namespace game
