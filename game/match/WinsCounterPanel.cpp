/*
 * Fills the win counter for the bot difficulty of the current match and hides the panel in other
 * modes. The difficulty comes from the game manager's match data, so refresh it once that data is
 * set.
 */
#include "game/match/WinsCounterPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameTexts.h"
#include "game/core/NumericExtensions.h"
#include "game/match/GameManager.h"
#include "game/profile/PlayerManager.h"

namespace game {

void WinsCounterPanel::RefreshWinsCounterTexts(Enums::GameMode gameMode) {
    const bool shown = gameMode == Enums::GameMode::PvE;
    GetGameObject().SetActive(shown);
    if (!shown)
        return;
    const GameManager* gameManager = GameManager::Instance();
    // Without match data the panel is already active but keeps its former texts.
    if (!gameManager || !gameManager->CurrentMatchData())
        return;
    const Enums::AIDifficulty difficulty = gameManager->CurrentMatchData()->currentAIDifficulty;
    if (auto* label = _winsAgainstText.Get())
        label->SetText(GameTexts::GetWinsAgaintsText(difficulty));
    // Zero is shown when there is no player manager to ask.
    int wins = 0;
    if (PlayerManager* players = PlayerManager::Instance())
        wins = players->GetWinsAgainstBotCount(difficulty);
    if (auto* label = _winsCountText.Get())
        label->SetText(NumericExtensions::ConvertToThousandsFormat(wins));
}

} // namespace game
