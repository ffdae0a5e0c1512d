#pragma once
// Clips the drawing of everything under its object (itself included) to its rectangle, and keeps
// pointer rays outside that rectangle from reaching them: the viewport of a scroll view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectMask : public Component {
public:
    // The intersection, in canvas space, of the rectangles of every enabled mask on `object` and above;
    // none when no mask applies. An empty intersection is a rectangle of zero size.
    static std::optional<Rect> ClipRectFor(const GameObject& object);
};

} // namespace engine::ui
