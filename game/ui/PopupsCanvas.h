#pragma once
// The container of the popup windows: shows them for one frame at scene start like any
// InitChildrenAtStart, and survives scene loads together with its popups.
#include "game/ui/InitChildrenAtStart.h"

namespace game {

class PopupsCanvas : public InitChildrenAtStart {
protected:
    void Awake() override;
};

} // namespace game
