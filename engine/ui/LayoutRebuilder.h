#pragma once
// Runs the layout of a subtree at once instead of waiting for the groups' own LateUpdate: first the
// widths, then the heights (so a wrapped label's height sees its final width). On each axis, content
// size fitters apply from the leaves up (a list's size from its rows), then layout groups place their
// children from the top down.
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class LayoutRebuilder {
public:
    LayoutRebuilder() = delete;

    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The top-most element above (or at) `rect` in an unbroken chain of layout groups and fitters:
    // where a rebuild caused by `rect` has to start.
    static RectTransform& LayoutRoot(RectTransform& rect);
};

} // namespace engine::ui
