#pragma once
// The panel that names whose turn it is: "<name>'s Turn", the name in the side's colour.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"

#include <string_view>

namespace game {

class TurnPanel : public engine::Component {
public:
    void InitTurnPanel(std::string_view playerName, bool shouldBeActive, Enums::TurnType turnType);
    // Shows or hides the panel's object.
    void SetTurnPanelState(bool state);

    void SetCurrentTurnText(engine::ui::Label* label) { _currentTurnText = label; }
    engine::ui::Label* GetCurrentTurnText() const { return _currentTurnText.Get(); }

private:
    engine::Handle<engine::ui::Label> _currentTurnText;
};

} // namespace game
