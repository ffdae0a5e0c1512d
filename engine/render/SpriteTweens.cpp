/*
 * Builds tweens from a getter, a setter and an end value on the sprite renderer. The lambdas
 * capture nothing and work on the renderer passed to them.
 */
#include "engine/render/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"

namespace engine::render {

std::shared_ptr<tween::ValueTween<float>> Fade(SpriteRenderer& sprite, float endAlpha, float duration) {
    return tween::ToProperty(
        sprite, [](SpriteRenderer& s) { return s.Alpha(); },
        [](SpriteRenderer& s, float a) { s.SetAlpha(a); }, endAlpha, duration);
}

// Writes alpha too, so running it alongside Fade makes both set the same channel.
std::shared_ptr<tween::ValueTween<Color>> TweenColor(SpriteRenderer& sprite, Color end, float duration) {
    return tween::ToProperty(
        sprite, [](SpriteRenderer& s) { return s.GetColor(); },
        [](SpriteRenderer& s, Color c) { s.SetColor(c); }, end, duration);
}

} // namespace engine::render
