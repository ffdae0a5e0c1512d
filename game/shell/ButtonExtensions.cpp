/*
 * Replaces a button's click action or changes its image's sprite; without an image the sprite
 * calls only log an error.
 */
#include "game/shell/ButtonExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
engine::ui::Image* ImageOf(engine::ui::Button& button) {
    // The cast gives null when the target graphic is missing or is no Image, and only then is the
    // button's own object searched.
    if (auto* image = dynamic_cast<engine::ui::Image*>(button.TargetGraphic()))
        return image;
    if (auto* image = button.GetComponent<engine::ui::Image>())
        return image;
    engine::Log::Error("[ButtonExtensions] button '" + button.GetGameObject().Name() + "' has no image");
    return nullptr;
}
} // namespace

void ButtonExtensions::RegisterButton(engine::ui::Button& button, std::function<void()> action) {
    button.RemoveAllListeners();
    // An empty action just clears the listeners; adding it would leave a function that throws when
    // called.
    if (action)
        button.AddListener(std::move(action));
}

void ButtonExtensions::OverrideSprite(engine::ui::Button& button, std::string sprite) {
    if (auto* image = ImageOf(button))
        image->SetOverrideSprite(std::move(sprite));
}

void ButtonExtensions::SetSprite(engine::ui::Button& button, std::string sprite) {
    if (auto* image = ImageOf(button))
        image->SetSprite(std::move(sprite));
}

} // namespace game
