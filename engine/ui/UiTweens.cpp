/*
 * Builds tweens by handing tween::ToProperty a component, a getter, a setter, an end value and a
 * duration. The lambdas capture nothing and get the component as an argument, so the animated
 * value lives in the component alone. Where only a part of a value is animated, the setter reads
 * the rest back from the component at each write.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

std::shared_ptr<tween::ValueTween<float>> Fade(ControlGroup& group, float endAlpha, float duration) {
    return tween::ToProperty(
        group, [](ControlGroup& g) { return g.Alpha(); }, [](ControlGroup& g, float a) { g.SetAlpha(a); },
        endAlpha, duration);
}

std::shared_ptr<tween::ValueTween<float>> Fade(Graphic& graphic, float endAlpha, float duration) {
    return tween::ToProperty(
        graphic, [](Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float a) { g.SetColor(g.GetColor().WithAlpha(a)); }, endAlpha, duration);
}

std::shared_ptr<tween::ValueTween<Color>> TweenColor(Graphic& graphic, Color end, float duration) {
    return tween::ToProperty(
        graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, Color c) { g.SetColor(c); }, end,
        duration);
}

std::shared_ptr<tween::ValueTween<Vec2>> MoveAnchored(RectTransform& rect, Vec2 end, float duration) {
    return tween::ToProperty(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 p) { r.SetAnchoredPosition(p); }, end, duration);
}

std::shared_ptr<tween::ValueTween<float>> MoveAnchoredX(RectTransform& rect, float end, float duration) {
    return tween::ToProperty(
        rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, float x) {
            // With the rectangle at (10, 50) and x tweened to 30, the last write is (30, 50); if y
            // has become 60 by then, it is (30, 60). This lets MoveAnchoredX and MoveAnchoredY run
            // together, while MoveAnchored would compete with either.
            r.SetAnchoredPosition({x, r.AnchoredPosition().y});
        },
        end, duration);
}

std::shared_ptr<tween::ValueTween<float>> MoveAnchoredY(RectTransform& rect, float end, float duration) {
    return tween::ToProperty(
        rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.SetAnchoredPosition({r.AnchoredPosition().x, y});
        },
        end, duration);
}

// The scale is kept by the game object, yet the tween is made on the rectangle, so look it up by
// the rectangle.
std::shared_ptr<tween::ValueTween<Vec3>> Scale(RectTransform& rect, Vec3 end, float duration) {
    return tween::ToProperty(
        rect, [](RectTransform& r) { return r.GetGameObject().LocalScale(); },
        [](RectTransform& r, Vec3 s) { r.GetGameObject().SetLocalScale(s); }, end, duration);
}

std::shared_ptr<tween::ValueTween<Vec3>> Scale(RectTransform& rect, float end, float duration) {
    // Read once, when the tween is made: an end of 2 on a scale of (1, 1, 3) gives (2, 2, 3). The
    // tween writes all three axes, so a z set while it runs is overwritten.
    const float z = rect.GetGameObject().LocalScale().z;
    return Scale(rect, Vec3{end, end, z}, duration);
}

std::shared_ptr<tween::ValueTween<Vec2>> TweenNormalizedPosition(ScrollRect& scroll, Vec2 end,
                                                                 float duration) {
    // Writes both axes at once, so it would compete with a one-axis tween on the same view.
    return tween::ToProperty(
        scroll, [](ScrollRect& s) { return s.NormalizedPosition(); },
        [](ScrollRect& s, Vec2 p) { s.SetNormalizedPosition(p); }, end, duration);
}

std::shared_ptr<tween::ValueTween<float>> TweenHorizontalNormalizedPosition(ScrollRect& scroll, float end,
                                                                            float duration) {
    return tween::ToProperty(
        scroll, [](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); }, end, duration);
}

std::shared_ptr<tween::ValueTween<float>> TweenVerticalNormalizedPosition(ScrollRect& scroll, float end,
                                                                          float duration) {
    return tween::ToProperty(
        scroll, [](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, end, duration);
}

} // namespace engine::ui
