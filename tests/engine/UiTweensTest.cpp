/*
 * Checks that the UI tween helpers move component values over time as the world steps, and that a
 * tween stops when it is killed or its target is destroyed. The tweens run from the value the
 * component has to the one given. Linear easing is set wherever an exact half-way value is
 * checked, so that it is the plain average of start and end.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float UI_TWEEN_FRAME = 0.125f; // exact in binary: frame counts land on round times
}

TEST(UiTweens, FadeColourMoveAndScaleReachTheirValuesOnTime) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& window = world.CreateObject("Window", &canvas);
    auto& rect = window.AddComponent<RectTransform>();
    auto& group = window.AddComponent<ControlGroup>();
    auto& image = window.AddComponent<Image>();
    auto& label = world.CreateObject("Title", &window).AddComponent<Label>("Settings");

    Fade(group, 0, 1)->SetEase(tween::Ease::Linear);
    Fade(image, 0.2f, 1)->SetEase(tween::Ease::Linear);
    TweenColor(label, Color{1, 0, 0, 1}, 1)->SetEase(tween::Ease::Linear);
    MoveAnchored(rect, {100, -200}, 1)->SetEase(tween::Ease::Linear);
    Scale(rect, 1.5f, 1)->SetEase(tween::Ease::Linear);
    world.StepSeconds(0.5f, UI_TWEEN_FRAME);
    // After half the time, image alpha going from 1 to 0.2 is at 0.6, and scale going from 1 to
    // 1.5 is at 1.25.
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image.GetColor().a, 0.6f, 1e-4f);
    EXPECT_NEAR(label.GetColor().g, 0.5f, 1e-4f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -100, 1e-3f);
    EXPECT_NEAR(window.LocalScale().x, 1.25f, 1e-4f);
    EXPECT_FLOAT_EQ(window.LocalScale().z, 1);
    world.StepSeconds(0.5f, UI_TWEEN_FRAME);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    // The label's own alpha was not faded; it takes the 0 from the group on its parent window.
    EXPECT_FLOAT_EQ(ControlGroup::EffectiveAlpha(label.GetGameObject()), 0);
    EXPECT_EQ(label.GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{100, -200}));

    // One axis at a time leaves the other free.
    MoveAnchoredY(rect, 0, 1);
    // Written while the y tween is under way: a tween that stored whole positions would put x back
    // to 100.
    rect.SetAnchoredPosition({7, rect.AnchoredPosition().y});
    world.StepSeconds(1, UI_TWEEN_FRAME);
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{7, 0}));
}

TEST(UiTweens, ScrollPositionTweensAndEndsWithItsTarget) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& view = world.CreateObject("Pages", &canvas);
    view.AddComponent<RectTransform>().SetSizeDelta({600, 800});
    auto& content = world.CreateObject("Content", &view).AddComponent<RectTransform>();
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1800, 0});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetVertical(false);

    auto page = TweenHorizontalNormalizedPosition(scroll, 1, 1);
    page->SetEase(tween::Ease::Linear);
    world.StepSeconds(0.5f, UI_TWEEN_FRAME);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-4f);
    // Three pages of 600 in a view of 600 leave 1200 hidden, and half of that is 600.
    EXPECT_NEAR(content.AnchoredPosition().x, -600, 1e-2f);
    // The tween is registered under the scroll view, so that is the object to pass here, not the
    // content it moves.
    EXPECT_EQ(tween::KillTweensOf(&scroll), 1); // a drag stops the page change
    world.StepSeconds(1, UI_TWEEN_FRAME);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-4f);

    auto again = TweenNormalizedPosition(scroll, {0, 0}, 1);
    world.StepSeconds(0.25f, UI_TWEEN_FRAME);
    // The content sits on another object and outlives the scroll view, so it can show whether
    // anything went on writing: a tween run to its end would have brought x to 0.
    world.DestroyImmediate(&scroll);
    world.StepSeconds(1, UI_TWEEN_FRAME);
    EXPECT_FALSE(again->IsActive());
    EXPECT_LT(content.AnchoredPosition().x, 0); // stopped part way, never written after the death
}
