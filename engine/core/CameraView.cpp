/*
 * Picks the active camera by a fresh scan of the world on every call.
 */
#include "engine/core/CameraView.h"

#include "engine/core/World.h"

namespace engine {

CameraView* CameraView::Main(const World& world) {
    for (auto* view : world.FindObjectsOfType<CameraView>())
        if (view->IsActiveAndEnabled())
            return view;
    return nullptr;
}

} // namespace engine
