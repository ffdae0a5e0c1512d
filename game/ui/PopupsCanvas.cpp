/*
 * On Awake, hands its own game object to its world to keep across scene loads.
 */
#include "game/ui/PopupsCanvas.h"

#include "engine/core/World.h"

namespace game {

void PopupsCanvas::Awake() {
    GetWorld().DontDestroyOnLoad(&GetGameObject());
}

} // namespace game
