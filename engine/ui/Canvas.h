#pragma once
// The root of a user-interface tree. A root canvas covers the screen: its size in reference pixels is
// the screen size divided by the scale factor of its CanvasScaler (1 without one), so with the game's
// scaler a 9:16 screen always gives a 1080 x 1920 canvas. Canvases draw back to front by sorting order
// (ties in hierarchy order), and inside a canvas elements draw in hierarchy order (a later sibling on top).
// A canvas under another element is a nested canvas: it has the rectangle its anchors give it and
// may override the drawing order with its own sorting order.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class CanvasScaler;
class UiScreen;

class Canvas : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // A nested canvas draws by its own sorting order instead of its place in the parent canvas.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // No element above it.
    bool IsRootCanvas() const;
    // This canvas or the top-most canvas above it.
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;

    // Screen size in pixels (UiScreen of the world).
    Vec2 ScreenSize() const;
    // Screen pixels per reference pixel (the root canvas's scaler; 1 without one).
    float ScaleFactor() const;
    // Size in reference pixels: screen size / scale factor for a root canvas, its rectangle otherwise.
    Vec2 Size() const;

    // Between screen pixels (origin top-left, y down) and the canvas reference space (origin
    // lower-left, y up) of the root canvas.
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // The root canvases on active objects, back to front.
    static std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);

private:
    UiScreen& Screen() const;

    int _sortingOrder = 0;
    mutable UiScreen* _screen = nullptr; // the world's, which outlives its canvases
    mutable Handle<CanvasScaler> _scaler;
    bool _overrideSorting = false;
};

} // namespace engine::ui
