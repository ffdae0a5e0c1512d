/*
 * A click restarts a single countdown, and the per-frame update turns the time left into the
 * flash's alpha, so a tap during a fade starts it again at full strength.
 */
#include "app/scenes/BoardTapEcho.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace game {

void BoardTapEcho::Setup(std::string description, engine::render::SpriteRenderer* flash, float restAlpha,
                         engine::ui::Label* status) {
    _description = std::move(description);
    _flash = flash;
    _restAlpha = restAlpha;
    _status = status;
}

void BoardTapEcho::OnPointerClick(engine::ui::PointerEventData&) {
    if (auto* status = _status.Get())
        status->SetText("Tapped: " + _description);
    _remaining = FLASH_SECONDS;
    if (auto* flash = _flash.Get())
        flash->SetAlpha(FLASH_ALPHA);
}

void BoardTapEcho::Update() {
    if (_remaining <= 0)
        return;
    _remaining = std::max(0.0f, _remaining - engine::Time::DeltaTime());
    // The fade is linear: with 0.2 s of the 0.4 left and a rest alpha of 0.1, the alpha is 0.1 +
    // 0.8 * 0.5 = 0.5.
    if (auto* flash = _flash.Get())
        flash->SetAlpha(_restAlpha + (FLASH_ALPHA - _restAlpha) * (_remaining / FLASH_SECONDS));
}

} // namespace game
