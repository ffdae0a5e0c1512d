/*
 * Polls for Escape every frame and, on a press, searches the world's active targets afresh for the
 * frontmost usable button. Nothing is cached, so windows opened or closed since the last press
 * need no registration here.
 */
#include "game/ui/BackKeyHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/BackKeyTarget.h"

#include <utility>

namespace game {

engine::ui::Button* BackKeyHandler::FrontBackButton() const {
    auto& events = engine::ui::EventSystem::Of(GetWorld());
    engine::ui::Button* front = nullptr;
    std::pair<int, int> frontOrder{};
    for (BackKeyTarget* target : GetWorld().FindObjectsOfType<BackKeyTarget>(false)) {
        engine::GameObject& object = target->GetGameObject();
        auto* button = object.GetComponent<engine::ui::Button>();
        // A window fading out is locked, one fading in is not: only what a tap could press counts.
        if (!button || object.IsDestroyed() || !button->IsInteractable() ||
            engine::ui::ControlGroup::EffectiveAlpha(object) <= 0)
            continue;
        std::pair<int, int> order{};
        // A target the event system can give no draw order cannot be ranked, so it is skipped.
        if (!events.DrawOrderOf(object, order))
            continue;
        // Pairs compare by first number, then second: (1, 0) beats (0, 9). On a tie the target
        // found first stays.
        if (!front || order > frontOrder) {
            front = button;
            frontOrder = order;
        }
    }
    return front;
}

bool BackKeyHandler::PressBack() {
    if (engine::ui::Button* button = FrontBackButton())
        return button->Press();
    return false;
}

void BackKeyHandler::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        PressBack();
}

} // namespace game
