/*
 * Passes the toggle's changes on to OnClickAction and then swaps the pictures, so listeners run
 * before the picture changes. Awake makes the subscription through Toggle(), which looks the
 * component up on first use; without a toggle the pictures are still set.
 */
#include "game/shell/ImageToggle.h"

#include "engine/core/Log.h"

namespace game {

engine::ui::Toggle* ImageToggle::Toggle() {
    if (!_toggleLooked) {
        // Set before the lookup, so a missing toggle is searched for and logged only once.
        _toggleLooked = true;
        _toggle = GetComponent<engine::ui::Toggle>();
        if (!_toggle)
            engine::Log::Error("[ImageToggle] '{}' has no toggle", GetGameObject().Name());
    }
    return _toggle.Get();
}

void ImageToggle::Awake() {
    if (!_isOffGO || !_isOnGO)
        engine::Log::Error("[ImageToggle] '{}' needs both its pictures", GetGameObject().Name());
    if (auto* toggle = Toggle()) {
        engine::Handle<ImageToggle> self(this);
        _valueChanged = toggle->OnValueChanged.Subscribe([self](bool value) {
            if (self)
                self->OnClickAction.Invoke(value);
            // A handler may have destroyed the toggle.
            if (self)
                self->ShowGraphics(value);
        });
    }
    ShowGraphics(false);
}

void ImageToggle::ShowGraphics(bool value) {
    if (auto* off = _isOffGO.Get())
        off->SetActive(value);
    if (auto* on = _isOnGO.Get())
        on->SetActive(!value);
}

} // namespace game
