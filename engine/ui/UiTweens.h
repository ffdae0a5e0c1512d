#pragma once
// Tween shortcuts for user-interface elements, on the generic tween API (engine/tween). The tween's
// target is the component it animates (the group, the graphic, the rectangle, the scroll view):
// destroying that component ends the tween, and tween::KillTweensOf(&component) finds it.
#include "engine/core/Math.h"
#include "engine/tween/ValueTween.h"

#include <memory>

namespace engine::ui {

class ControlGroup;
class Graphic;
class RectTransform;
class ScrollRect;

// The group's alpha (window and popup fades).
std::shared_ptr<tween::ValueTween<float>> Fade(ControlGroup& group, float endAlpha, float duration);
// The alpha of an image's or a label's colour.
std::shared_ptr<tween::ValueTween<float>> Fade(Graphic& graphic, float endAlpha, float duration);
// The whole colour of an image or a label.
std::shared_ptr<tween::ValueTween<Color>> TweenColor(Graphic& graphic, Color end, float duration);
// The anchored position, or one axis of it (the other stays free for others to change).
std::shared_ptr<tween::ValueTween<Vec2>> MoveAnchored(RectTransform& rect, Vec2 end, float duration);
std::shared_ptr<tween::ValueTween<float>> MoveAnchoredX(RectTransform& rect, float end, float duration);
std::shared_ptr<tween::ValueTween<float>> MoveAnchoredY(RectTransform& rect, float end, float duration);
// The scale of the element's object, about the element's pivot; uniform on x and y (z stays).
std::shared_ptr<tween::ValueTween<Vec3>> Scale(RectTransform& rect, Vec3 end, float duration);
std::shared_ptr<tween::ValueTween<Vec3>> Scale(RectTransform& rect, float end, float duration);
// The scroll view's normalized position, or one axis of it (a paged view's page changes).
std::shared_ptr<tween::ValueTween<Vec2>> TweenNormalizedPosition(ScrollRect& scroll, Vec2 end,
                                                                 float duration);
std::shared_ptr<tween::ValueTween<float>> TweenHorizontalNormalizedPosition(ScrollRect& scroll, float end,
                                                                            float duration);
std::shared_ptr<tween::ValueTween<float>> TweenVerticalNormalizedPosition(ScrollRect& scroll, float end,
                                                                          float duration);

} // namespace engine::ui
