/*
 * Enlarges the main camera's orthographic size once, at Awake, if the board is wider than the
 * view.
 */
#include "game/shell/CameraSizeController.h"

#include "engine/core/World.h"
#include "engine/ui/UiScreen.h"

namespace game {

float CameraSizeController::Aspect() const {
    return engine::render::Camera::Aspect(engine::ui::UiScreen::Of(GetWorld()).Size());
}

void CameraSizeController::Awake() {
    _cam = engine::render::Camera::Main(GetWorld());
    engine::render::Camera* cam = _cam.Get();
    if (!cam)
        return;
    const float aspect = Aspect();
    // With width 8, size 3 and aspect 1 the view is 6 wide, so the size becomes 8 / 1 * 0.5 = 4.
    if (_boardWidth > 2.0f * cam->OrthographicSize() * aspect)
        cam->SetOrthographicSize(_boardWidth / aspect * 0.5f);
}

float CameraSizeController::GetCameraHeight() const {
    engine::render::Camera* cam = _cam.Get();
    return cam ? 2.0f * cam->OrthographicSize() : 0.0f;
}

float CameraSizeController::GetCameraWidth() const {
    return GetCameraHeight() * Aspect();
}

} // namespace game
