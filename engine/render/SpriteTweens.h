#pragma once
// Tween shortcuts for world sprites, on the generic tween API (engine/tween), like ui::Fade for the
// interface. The tween's target is the sprite renderer: destroying it ends the tween, and
// tween::KillTweensOf(&sprite) finds it.
#include "engine/core/Math.h"
#include "engine/tween/ValueTween.h"

#include <memory>

namespace engine::render {

class SpriteRenderer;

// The alpha of the sprite's colour; its tint stays.
std::shared_ptr<tween::ValueTween<float>> Fade(SpriteRenderer& sprite, float endAlpha, float duration);
// The whole colour: tint and alpha.
std::shared_ptr<tween::ValueTween<Color>> TweenColor(SpriteRenderer& sprite, Color end, float duration);

} // namespace engine::render
