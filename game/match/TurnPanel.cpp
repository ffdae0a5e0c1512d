#include "game/match/TurnPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/GameTexts.h"

namespace game {

void TurnPanel::InitTurnPanel(std::string_view playerName, bool shouldBeActive, Enums::TurnType turnType) {
    if (auto* label = _currentTurnText.Get())
        label->SetText(GameTexts::GetCurrentTurnText(playerName, turnType));
    SetTurnPanelState(shouldBeActive);
}

void TurnPanel::SetTurnPanelState(bool state) {
    GetGameObject().SetActive(state);
}

} // namespace game
