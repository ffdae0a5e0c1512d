/*
 * Carries one arrow from a tap to a move request and keeps its opacity in step with its two flags.
 * A tap passes the turn test, then the lock test, then raises OnMakeMove before OnArrowClicked;
 * Select and AutoClick join that path later and skip parts of it. The lock and the open-to-player
 * flag change independently, and each change ends in RefreshLook.
 */
#include "game/match/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "game/core/Constants.h"
#include "game/match/GameManager.h"
#include "game/services/EventsManager.h"

#include <algorithm>

namespace game {

using engine::render::SpriteRenderer;
using Enums::ArrowType;
namespace tween = engine::tween;

void Arrow::Awake() {
    _spriteRenderer = GetComponent<SpriteRenderer>();
    if (!_spriteRenderer.Get())
        _spriteRenderer = GetComponentInChildren<SpriteRenderer>(true);
    // The arrow type must be set by now, because it decides which coordinate the sibling index
    // fills. A LeftRow arrow at index 2 gets row 2 and the first column.
    _firstFieldCoords = GetFirstFieldCoords(GetGameObject().SiblingIndex());
}

void Arrow::OnDestroy() {
    OnMakeMove.Clear();
    OnArrowClicked.Clear();
}

Coords Arrow::GetFirstFieldCoords(int rowOrColumnIndex) const {
    switch (_arrowType) {
    case ArrowType::TopColumn:
        return {Constants::GAMEBOARD_ROWS_INDEX.first, rowOrColumnIndex};
    case ArrowType::BottomColumn:
        return {Constants::GAMEBOARD_ROWS_INDEX.second, rowOrColumnIndex};
    case ArrowType::LeftRow:
        return {rowOrColumnIndex, Constants::GAMEBOARD_COLUMNS_INDEX.first};
    case ArrowType::RightRow:
        return {rowOrColumnIndex, Constants::GAMEBOARD_COLUMNS_INDEX.second};
    }
    return {};
}

void Arrow::OnObjectClicked() {
    const GameManager* gameManager = GameManager::Instance();
    if (gameManager && gameManager->IsPlayerOrSecondPlayerTurn())
        OnClick();
}

void Arrow::OnClick() {
    if (_isLocked)
        return;
    AnalyticsEvents::EventsManager::SendArrowClickEvent();
    OnSelected();
    OnArrowClicked();
}

void Arrow::OnSelected() {
    if (OnMakeMove.SubscriberCount() > 0)
        OnMakeMove(GetGameObject().Position(), _arrowType, LineIndex());
}

void Arrow::Select() {
    if (!_isLocked)
        OnSelected();
}

void Arrow::AutoClick() {
    OnSelected();
    OnArrowClicked();
}

void Arrow::LockArrow() {
    _isLocked = true;
    RefreshLook();
}

// A null or empty list unlocks the arrow. When the first cell is taken the lock is left as it was,
// not set, so an arrow must already be locked to stay closed.
void Arrow::UnlockArrow(const std::vector<Coords>* takenFieldCoords) {
    if (takenFieldCoords && !takenFieldCoords->empty() &&
        std::find(takenFieldCoords->begin(), takenFieldCoords->end(), _firstFieldCoords) !=
            takenFieldCoords->end())
        return;
    _isLocked = false;
    RefreshLook();
}

void Arrow::SetOpenToPlayer(bool open) {
    _isOpenToPlayer = open;
    RefreshLook();
}

void Arrow::RefreshLook() {
    const float alpha = !_isLocked && _isOpenToPlayer ? FULL_ALPHA : HALF_ALPHA;
    // Recorded before the sprite test, so TargetAlpha is right even without a picture.
    _targetAlpha = alpha;
    SpriteRenderer* sprite = _spriteRenderer.Get();
    if (!sprite)
        return;
    // Ends a fade still running, which would otherwise keep writing the colour against the new
    // one.
    tween::KillTweensOf(sprite);
    tween::ToAlpha(
        sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); },
        alpha, ANIM_TIME);
}

void Arrow::HighlightOnTutorial(bool state) {
    TutorialLockableObject::HighlightOnTutorial(state);
    if (SpriteRenderer* sprite = _spriteRenderer.Get())
        sprite->SetSortingLayer(state ? "Tutorial" : "Arrow");
}

} // namespace game
