#pragma once
// Until the match arrives, the board answers a tap by flashing what was tapped (a cell's glow, an
// arrow's brightness) and naming it on the status label, so that taps reaching the board's colliders
// can be seen and checked.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace game {

class BoardTapEcho : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    static constexpr float FLASH_SECONDS = 0.4f;
    static constexpr float FLASH_ALPHA = 0.9f;

    // `description` is what the status label says ("TopColumn 3", "cell 2,4"); `flash` is drawn at
    // full strength when tapped and fades back to `restAlpha`.
    void Setup(std::string description, engine::render::SpriteRenderer* flash, float restAlpha,
               engine::ui::Label* status);
    const std::string& Description() const { return _description; }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    std::string _description;
    engine::Handle<engine::render::SpriteRenderer> _flash;
    engine::Handle<engine::ui::Label> _status;
    float _restAlpha = 0;
    float _remaining = 0;
};

} // namespace game
