/*
 * Relates screen pixels to canvas reference units and lists the root canvases for drawing. Sizes
 * and conversions go through ScaleFactor, which asks the top-most canvas for its scaler, so nested
 * canvases share their root's scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>

namespace engine::ui {

bool Canvas::IsRootCanvas() const {
    GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponent<RectTransform>();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>())
            root = c;
    return *root;
}

const Canvas& Canvas::RootCanvas() const {
    return const_cast<Canvas*>(this)->RootCanvas();
}

UiScreen& Canvas::Screen() const {
    if (!_screen)
        _screen = &UiScreen::Of(GetWorld());
    return *_screen;
}

Vec2 Canvas::ScreenSize() const {
    return Screen().Size();
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    // The handle is cached on the root, not on this canvas. While no scaler is found the lookup
    // repeats, so one added later is picked up.
    if (!root._scaler)
        root._scaler = root.GetComponent<CanvasScaler>();
    if (auto* scaler = root._scaler.Get())
        return scaler->ScaleFactorFor(ScreenSize());
    return 1;
}

Vec2 Canvas::Size() const {
    if (!IsRootCanvas())
        return RectTransform::Ensure(GetGameObject()).Size();
    return ScreenSize() / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPixels) const {
    const Vec2 screen = ScreenSize();
    // The y axis is flipped in pixels before scaling: on a 2160 x 3840 screen at scale 2, pixel
    // (200, 40) becomes (200, 3800) and then (100, 1900).
    return Vec2{screenPixels.x, screen.y - screenPixels.y} / ScaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    const Vec2 scaled = canvasPoint * ScaleFactor();
    return {scaled.x, ScreenSize().y - scaled.y};
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->Enabled() && c->IsRootCanvas())
            roots.push_back(c);
    // The stable sort keeps canvases of equal order in the sequence the world listed them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

} // namespace engine::ui
