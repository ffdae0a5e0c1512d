/*
 * Shows one campaign level as a map item and starts that level on a click. InitLevel stores the
 * level and SetupLevel turns the saved progress into two flags, unlocked and completed, from which
 * the button, the marks and the medallion are set. RefreshLevel runs the same step again, so the
 * item follows progress made since it was built. LoadLevel reads the flags of the last refresh and
 * does not ask the profile again.
 */
#include "game/match/LevelUI.h"

#include "game/core/GameTexts.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSelectionScreen.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/ButtonExtensions.h"

namespace game {

void LevelUI::SetParts(const Parts& parts) {
    _levelButton = parts.levelButton;
    _lockMark = parts.lockMark;
    _completionMark = parts.completionMark;
    _medallion = parts.medallion;
}

void LevelUI::Start() {
    if (ButtonWithText* button = _levelButton.Get(); button && button->GetButton())
        ButtonExtensions::RegisterButton(*button->GetButton(), [this] { LoadLevel(); });
}

// The level is stored before SetupLevel, which reads it, and the item is activated last, with its
// state already set.
void LevelUI::InitLevel(const LevelInfo& levelInfo) {
    _currentLevelInfo = levelInfo;
    SetupLevel();
    GetGameObject().SetActive(true);
}

void LevelUI::SetupLevel() {
    // Both flags fall back to false first, so an item without a level or without a PlayerManager
    // shows as locked.
    _unlocked = false;
    _completed = false;
    if (_currentLevelInfo) {
        if (PlayerManager* players = PlayerManager::Instance())
            std::tie(_unlocked, _completed) = players->GetLevelData(_currentLevelInfo->levelID);
    }
    if (ButtonWithText* button = _levelButton.Get()) {
        if (_currentLevelInfo)
            button->SetButtonText(GameTexts::GetCampaignLevelButtonText(_currentLevelInfo->levelID));
        button->ChangeInteractableState(_unlocked);
        // The number shows only on a level that is open and not yet won: unlocked and not
        // completed gives the text, no marks and the "LevelNode" picture.
        button->SetButtonTextVisibilityState(_unlocked && !_completed);
    }
    if (engine::GameObject* mark = _completionMark.Get())
        mark->SetActive(_completed);
    if (engine::GameObject* mark = _lockMark.Get())
        mark->SetActive(!_unlocked);
    if (engine::ui::Image* medallion = _medallion.Get())
        medallion->SetSprite(!_unlocked ? "LevelNodeLocked" : _completed ? "LevelNodeDone" : "LevelNode");
}

void LevelUI::LoadLevel() {
    // The click is checked against the lock here as well, so starting a level does not rest on the
    // button's state alone.
    if (!_currentLevelInfo || !_unlocked)
        return;
    if (GameManager* gameManager = GameManager::Instance())
        gameManager->StartCampaignLevel(*_currentLevelInfo);
    if (LevelSelectionScreen* screen = LevelSelectionScreen::Instance())
        screen->TurnOffScreen();
}

} // namespace game
