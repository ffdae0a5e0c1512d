/*
 * Collects the child arrows once in Awake and passes each lock, unlock or dimming call on to all
 * of them. Awake has to run first, as the other methods loop over that list and do nothing while
 * it is empty.
 */
#include "game/match/ArrowsController.h"

#include "engine/core/GameObject.h"
#include "game/match/Arrow.h"

namespace game {

void ArrowsController::Awake() {
    // The arrows live as long as their parent, so plain pointers stay valid for the controller's life.
    _arrows = GetGameObject().GetComponentsInChildren<Arrow>(true);
}

void ArrowsController::InitArrows(ArrowHandler onArrowClicked) {
    // Dropping the earlier subscriptions makes a second call replace the handler, so one move does
    // not reach two.
    _subscriptions.Clear();
    for (Arrow* arrow : _arrows)
        _subscriptions += arrow->OnMakeMove.Subscribe(onArrowClicked);
}

void ArrowsController::LockArrows() {
    for (Arrow* arrow : _arrows)
        arrow->LockArrow();
}

void ArrowsController::ResetArrows() {
    for (Arrow* arrow : _arrows)
        arrow->UnlockArrow();
}

bool ArrowsController::UnlockArrows(const std::vector<Coords>& takenFieldCoords) {
    bool allLocked = true;
    for (Arrow* arrow : _arrows) {
        arrow->UnlockArrow(&takenFieldCoords);
        // Reads the lock after the unlock attempt; a single open arrow makes the result false.
        allLocked = allLocked && arrow->IsLocked();
    }
    return allLocked;
}

std::vector<Arrow*> ArrowsController::GetUnlockedArrows() const {
    std::vector<Arrow*> unlocked;
    for (Arrow* arrow : _arrows)
        if (!arrow->IsLocked())
            unlocked.push_back(arrow);
    return unlocked;
}

void ArrowsController::SetOpenToPlayer(bool open) {
    for (Arrow* arrow : _arrows)
        arrow->SetOpenToPlayer(open);
}

} // namespace game
