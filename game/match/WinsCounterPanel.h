#pragma once
// The player's wins against the computer of the current match's difficulty, shown only in matches
// against the computer: "Wins (against Easy Bot):" and the count with its thousands apart.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"

namespace game {

class WinsCounterPanel : public engine::Component {
public:
    void RefreshWinsCounterTexts(Enums::GameMode gameMode);

    void SetTexts(engine::ui::Label* winsAgainstText, engine::ui::Label* winsCountText) {
        _winsAgainstText = winsAgainstText;
        _winsCountText = winsCountText;
    }

private:
    engine::Handle<engine::ui::Label> _winsAgainstText;
    engine::Handle<engine::ui::Label> _winsCountText;
};

} // namespace game
