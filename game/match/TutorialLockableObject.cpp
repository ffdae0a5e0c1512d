/*
 * Passes a tap on to the derived class's OnObjectClicked, unless a tutorial match is on and this
 * object is not highlighted.
 */
#include "game/match/TutorialLockableObject.h"

#include "game/match/GameManager.h"

namespace game {

void TutorialLockableObject::OnPointerClick(engine::ui::PointerEventData&) {
    if (CanClickDuringTutorial())
        OnObjectClicked();
}

bool TutorialLockableObject::CanClickDuringTutorial() const {
    const GameManager* gameManager = GameManager::Instance();
    return !(gameManager && gameManager->IsTutorialMode()) || _isTutorialHighlighted;
}

} // namespace game
