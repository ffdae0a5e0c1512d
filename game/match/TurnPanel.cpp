/*
 * Fills the panel with the turn text and the side's token picture; a label or image that was not
 * set is passed over, and a null skin keeps the old picture.
 */
#include "game/match/TurnPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RichText.h"
#include "game/core/GameTexts.h"

namespace game {

void TurnPanel::InitTurnPanel(std::string_view playerName, bool shouldBeActive, Enums::TurnType turnType) {
    // The name is escaped so that markup typed in it shows as plain characters.
    if (auto* label = _currentTurnText.Get())
        label->SetText(GameTexts::GetCurrentTurnText(engine::ui::RichText::Escape(playerName), turnType));
    SetTurnPanelState(shouldBeActive);
}

void TurnPanel::SetTurnPanelState(bool state) {
    GetGameObject().SetActive(state);
}

void TurnPanel::SetTokenSkin(const std::shared_ptr<const engine::render::Sprite>& skin) {
    if (auto* image = _tokenImage.Get(); image && skin)
        image->SetSprite(engine::render::SpriteLibrary::ReferenceOf(*skin));
}

} // namespace game
