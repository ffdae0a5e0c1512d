#include "game/match/WinsCounterPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameTexts.h"
#include "game/core/NumericExtensions.h"
#include "game/match/GameManager.h"
#if __has_include("game/profile/PlayerManager.h")
#include "game/profile/PlayerManager.h"
#define EDGEWISE_HAS_PLAYER_MANAGER 1
#endif

namespace game {

void WinsCounterPanel::RefreshWinsCounterTexts(Enums::GameMode gameMode) {
    const bool shown = gameMode == Enums::GameMode::PvE;
    GetGameObject().SetActive(shown);
    if (!shown)
        return;
    const GameManager* gameManager = GameManager::Instance();
    if (!gameManager || !gameManager->CurrentMatchData())
        return;
    const Enums::AIDifficulty difficulty = gameManager->CurrentMatchData()->currentAIDifficulty;
    if (auto* label = _winsAgainstText.Get())
        label->SetText(GameTexts::GetWinsAgaintsText(difficulty));
    int wins = 0;
#ifdef EDGEWISE_HAS_PLAYER_MANAGER
    if (PlayerManager* players = PlayerManager::Instance())
        wins = players->GetWinsAgainstBotCount(difficulty);
#endif
    if (auto* label = _winsCountText.Get())
        label->SetText(NumericExtensions::ConvertToThousandsFormat(wins));
}

} // namespace game
