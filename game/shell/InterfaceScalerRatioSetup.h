#pragma once
// Scales the interface with the screen's height when the screen is wider than 9:16, else with its width.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

class InterfaceScalerRatioSetup : public engine::Component {
public:
    static constexpr engine::Vec2 FULL_HD_RES{1080.0f, 1920.0f};

    // Re-applies the rule for a new screen size (the window calls it on resize).
    void Apply();

protected:
    void Awake() override;

private:
    engine::Handle<engine::ui::CanvasScaler> _interfaceScaler;
};

} // namespace game
