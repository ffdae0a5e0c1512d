#pragma once
// The panel that names whose turn it is: "<name>'s Turn", the name in the side's colour, beside the
// token that side plays with on the board.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"

#include <memory>
#include <string_view>

namespace game {

class TurnPanel : public engine::Component {
public:
    void InitTurnPanel(std::string_view playerName, bool shouldBeActive, Enums::TurnType turnType);
    // Shows or hides the panel's object.
    void SetTurnPanelState(bool state);
    // The side's skin, the same picture its tokens wear on the board.
    void SetTokenSkin(const std::shared_ptr<const engine::render::Sprite>& skin);

    void SetCurrentTurnText(engine::ui::Label* label) { _currentTurnText = label; }
    engine::ui::Label* GetCurrentTurnText() const { return _currentTurnText.Get(); }
    void SetTokenImage(engine::ui::Image* image) { _tokenImage = image; }
    engine::ui::Image* GetTokenImage() const { return _tokenImage.Get(); }

private:
    engine::Handle<engine::ui::Label> _currentTurnText;
    engine::Handle<engine::ui::Image> _tokenImage;
};

} // namespace game
