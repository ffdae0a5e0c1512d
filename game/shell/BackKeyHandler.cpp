#include "game/shell/BackKeyHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/BackKeyWindow.h"
#include "game/shell/LoadingSpinner.h"

#include <utility>

namespace game {

BackKeyHandler::Front BackKeyHandler::FindFront() const {
    auto& events = engine::ui::EventSystem::Of(GetWorld());
    Front front;
    std::pair<int, int> frontOrder{};
    auto consider = [&](const engine::GameObject& object, engine::ui::Button* button, BackKeyWindow* window) {
        std::pair<int, int> order{};
        if (object.IsDestroyed() || !events.DrawOrderOf(object, order))
            return;
        if ((front.button || front.window) && order <= frontOrder)
            return;
        front = {button, window};
        frontOrder = order;
    };
    for (BackKeyTarget* target : GetWorld().FindObjectsOfType<BackKeyTarget>(false)) {
        engine::GameObject& object = target->GetGameObject();
        auto* button = object.GetComponent<engine::ui::Button>();
        // A window fading out is locked, one fading in is not: only what a tap could press counts.
        if (button && button->IsInteractable() && engine::ui::ControlGroup::EffectiveAlpha(object) > 0)
            consider(object, button, nullptr);
    }
    // An open window stands in front of everything drawn before it, its own back button excepted (drawn
    // after the window's object, so it wins).
    for (engine::Component* component : GetWorld().FindObjectsOfType<engine::Component>(false))
        if (auto* window = dynamic_cast<BackKeyWindow*>(component); window && window->HoldsBackKey())
            consider(component->GetGameObject(), nullptr, window);
    return front;
}

engine::ui::Button* BackKeyHandler::FrontBackButton() const {
    return FindFront().button;
}

bool BackKeyHandler::PressBack() {
    const Front front = FindFront();
    if (front.button)
        return front.button->Press();
    if (front.window) {
        front.window->OnBackKey();
        return true;
    }
    return false;
}

void BackKeyHandler::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape))
        return;
    // The spinner in front waits for an answer: Escape waits with it, as a tap does.
    for (LoadingSpinner* spinner : GetWorld().FindObjectsOfType<LoadingSpinner>(false))
        if (spinner->IsSpinnerVisible())
            return;
    PressBack();
}

} // namespace game
