/*
 * Keeps a row of tabs in step with one selected index. Select, called directly or by a tap, stores
 * the index, and Refresh rebuilds the whole look from it. SetParts belongs before Awake, which
 * subscribes to the buttons it finds and draws the first state.
 */
#include "game/online/LeaderboardsTopButtonsController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

void LeaderboardsTopButtonsController::SetParts(std::vector<engine::ui::Button*> buttons,
                                                std::string activeButtonSprite,
                                                std::string inactiveButtonSprite) {
    _buttons.assign(buttons.begin(), buttons.end());
    _activeButtonSprite = std::move(activeButtonSprite);
    _inactiveButtonSprite = std::move(inactiveButtonSprite);
}

void LeaderboardsTopButtonsController::SetCaptionColors(engine::Color active, engine::Color inactive) {
    _activeCaption = active;
    _inactiveCaption = inactive;
    Refresh();
}

void LeaderboardsTopButtonsController::Awake() {
    // The callback keeps the button's place in the row, so a missing button doesn't shift the
    // indices of those after it.
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (auto* button = _buttons[i].Get())
            _clicks.Add(button->OnClick.Subscribe([this, i] { Select(static_cast<int>(i)); }));
    Refresh();
}

void LeaderboardsTopButtonsController::Select(int index) {
    _currentActiveIndex = index;
    Refresh();
}

void LeaderboardsTopButtonsController::Refresh() {
    // Runs backwards because the last sibling is drawn in front. With three tabs and tab 1
    // selected, the loop leaves the order 2, 1, 0, and the step after it makes that 2, 0, 1.
    for (int i = static_cast<int>(_buttons.size()) - 1; i >= 0; --i) {
        auto* button = _buttons[i].Get();
        if (!button)
            continue;
        button->GetGameObject().SetAsLastSibling();
        const bool active = i == _currentActiveIndex;
        if (auto* image = button->GetComponent<engine::ui::Image>())
            image->SetSprite(active ? _activeButtonSprite : _inactiveButtonSprite);
        // Until SetCaptionColors is called both colours are empty, and the labels keep their own.
        if (const auto& caption = active ? _activeCaption : _inactiveCaption)
            if (auto* label = button->GetGameObject().GetComponentInChildren<engine::ui::Label>(true))
                label->SetColor(*caption);
    }
    if (_currentActiveIndex >= 0 && _currentActiveIndex < static_cast<int>(_buttons.size()))
        if (auto* active = _buttons[_currentActiveIndex].Get())
            active->GetGameObject().SetAsLastSibling();
}

} // namespace game
