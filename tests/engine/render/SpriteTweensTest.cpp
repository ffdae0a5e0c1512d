// World sprites fade and change colour on the tween API, and their tweens end with them.
#include "engine/render/SpriteTweens.h"

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

constexpr float SPRITE_TWEEN_FRAME = 0.125f; // exact in binary: frame counts land on round times

TEST(SpriteTweens, FadeKeepsTheTintAndColourTweensReachTheirValuesOnTime) {
    World world;
    auto& glow = world.CreateObject("Glow").AddComponent<SpriteRenderer>();
    glow.SetColor({1, 0.8f, 0.2f, 0});
    auto& arrow = world.CreateObject("Arrow").AddComponent<SpriteRenderer>();

    Fade(glow, 1, 1)->SetEase(tween::Ease::Linear);
    TweenColor(arrow, Color{0, 0, 1, 0.5f}, 1)->SetEase(tween::Ease::Linear);
    world.StepSeconds(0.5f, SPRITE_TWEEN_FRAME);
    EXPECT_NEAR(glow.Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(arrow.GetColor().r, 0.5f, 1e-4f);
    EXPECT_NEAR(arrow.GetColor().a, 0.75f, 1e-4f);
    glow.SetColor({0, 1, 0, glow.Alpha()}); // a tint changed meanwhile is kept
    world.StepSeconds(0.5f, SPRITE_TWEEN_FRAME);
    EXPECT_EQ(glow.GetColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(arrow.GetColor(), (Color{0, 0, 1, 0.5f}));

    // A fade in a sequence with the default ease, as the board's glows pulse.
    auto pulse = tween::Sequence::Create();
    pulse->Append(Fade(glow, 0, 0.5f)).Append(Fade(glow, 1, 0.5f));
    world.StepSeconds(0.5f, SPRITE_TWEEN_FRAME);
    EXPECT_FLOAT_EQ(glow.Alpha(), 0);
    world.StepSeconds(0.5f, SPRITE_TWEEN_FRAME);
    EXPECT_FLOAT_EQ(glow.Alpha(), 1);
}

TEST(SpriteTweens, ATweenEndsWithItsSpriteAndIsFoundThroughIt) {
    World world;
    auto& token = world.CreateObject("Token");
    auto& sprite = token.AddComponent<SpriteRenderer>();
    auto fade = Fade(sprite, 0, 1);
    world.StepSeconds(0.25f, SPRITE_TWEEN_FRAME);
    EXPECT_EQ(tween::KillTweensOf(&sprite), 1);
    EXPECT_FALSE(fade->IsActive());
    const float stopped = sprite.Alpha();
    world.StepSeconds(1, SPRITE_TWEEN_FRAME);
    EXPECT_EQ(sprite.Alpha(), stopped);

    auto again = Fade(sprite, 0, 1);
    world.StepSeconds(0.25f, SPRITE_TWEEN_FRAME);
    world.DestroyImmediate(&token);
    world.StepSeconds(1, SPRITE_TWEEN_FRAME); // never writes to the sprite that is gone
    EXPECT_FALSE(again->IsActive());
}

} // namespace
} // namespace engine::render
