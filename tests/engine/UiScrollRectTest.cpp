/*
 * Checks that a scroll view turns drags, wheel steps, scrollbar moves and normalised positions
 * into the content's anchored position and keeps it in range. Tests call the pointer handlers
 * directly and step the world where inertia, spring-back or change reports need frames. With a
 * list of 2000 in a view of 800 the hidden length is 1200. An anchored y of 0 shows the top and
 * 1200 the end, while the normalised position runs the other way, from 1 to 0.
 */
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float SCROLL_FRAME = 1.0f / 60.0f;

PointerEventData PointerAt(Vec2 position) {
    PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    return data;
}

// A 600 x 800 viewport in the middle of the canvas (y from 560 to 1360) with a 2000 high list whose
// top is at the viewport's top.
struct UiScrollFixture : ::testing::Test {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& view = world.CreateObject("Scroll View", &canvas);
    RectTransform& content = world.CreateObject("Content", &view).AddComponent<RectTransform>();
    ScrollRect* scroll = nullptr;
    std::vector<Vec2> changes;
    // Declared last so that it is destroyed first, before the vector its callback writes to.
    Subscription sub;

    UiScrollFixture() {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        view.AddComponent<RectTransform>().SetSizeDelta({600, 800});
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 2000});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetContent(&content);
        scroll->SetHorizontal(false);
        sub = scroll->OnValueChanged.Subscribe([this](Vec2 p) { changes.push_back(p); });
        world.Step(SCROLL_FRAME);
    }

    // Moves in equal steps with one frame after each, so a release speed can build up, and the
    // last step lands exactly on the target. No frame runs after the release, so callers see the
    // state at that moment.
    void Drag(Vec2 from, Vec2 to, int frames) {
        PointerEventData begin = PointerAt(from);
        scroll->OnBeginDrag(begin);
        for (int i = 1; i <= frames; ++i) {
            PointerEventData d =
                PointerAt(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            d.pressPosition = from;
            scroll->OnDrag(d);
            world.Step(SCROLL_FRAME);
        }
        PointerEventData end = PointerAt(to);
        scroll->OnEndDrag(end);
    }
};

} // namespace

TEST_F(UiScrollFixture, NormalizedPositionMapsToTheContentPosition) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1); // top
    const struct {
        float normalized;
        float anchoredY;
    } cases[] = {{0, 1200}, {0.25f, 900}, {1, 0}, {0.5f, 600}};
    // The expected y is (1 - normalised) x 1200, so 0.25 gives 900. The 0.5 case has to stay last,
    // because the change report checked below carries the final value.
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content.AnchoredPosition().y, c.anchoredY, 1e-3f) << c.normalized;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // Horizontal scrolling is off and the content is as wide as the view.
    scroll->SetHorizontalNormalizedPosition(0.3f);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().x, 0);

    changes.clear();
    world.Step(SCROLL_FRAME);
    ASSERT_EQ(changes.size(), 1u); // reported once, in the next LateUpdate
    EXPECT_NEAR(changes[0].y, 0.5f, 1e-5f);
    world.Step(SCROLL_FRAME);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(UiScrollFixture, ContentSmallerThanTheViewStaysAtItsPivot) {
    content.SetSizeDelta({0, 300});
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    content.SetAnchoredPosition({0, 250});
    world.Step(SCROLL_FRAME); // clamped back to the top, where the pivot is
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 1e-3f);
    // A list of 300 fits into 800 and leaves nothing to scroll. The position then reads 0 even
    // though the content is at the top, and setting it moves nothing.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0.7f);
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(UiScrollFixture, ClampedDragNeverLeavesAGap) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({540, 900}, {540, 600}, 5); // pulling the list down at its top
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 1e-3f);
    Drag({540, 600}, {540, 1100}, 5); // pushing it up by 500
    world.StepSeconds(0.05f, SCROLL_FRAME);
    // Inertia may carry the list beyond the 500 of the drag, so only a lower bound is checked.
    EXPECT_GT(content.AnchoredPosition().y, 500 - 1e-3f);
    Drag({540, 600}, {540, 1900}, 5); // far past the end
    world.StepSeconds(2, SCROLL_FRAME);
    EXPECT_NEAR(content.AnchoredPosition().y, 1200, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5f);
}

TEST_F(UiScrollFixture, ElasticDragStretchesWithResistanceAndSpringsBack) {
    scroll->SetInertia(false);
    PointerEventData begin = PointerAt({540, 900});
    scroll->OnBeginDrag(begin);
    PointerEventData d = PointerAt({540, 600}); // 300 past the top
    scroll->OnDrag(d);
    // Pulled 300 too far, the content moves only (1 - 1 / (300 x 0.55 / 800 + 1)) x 800, about
    // 136.8, so y is about -136.8. The stretch approaches the view's height of 800 but does not
    // reach it, however long the pull.
    const float rubber = (1 - 1 / (300 * 0.55f / 800 + 1)) * 800;
    EXPECT_NEAR(content.AnchoredPosition().y, -300 + (300 - rubber), 1e-2f);
    EXPECT_GT(content.AnchoredPosition().y, -300);
    PointerEventData end = PointerAt({540, 600});
    scroll->OnEndDrag(end);
    world.StepSeconds(0.1f, SCROLL_FRAME);
    const float partWay = content.AnchoredPosition().y;
    EXPECT_LT(partWay, 0);
    EXPECT_GT(partWay, -rubber);
    world.StepSeconds(1, SCROLL_FRAME);
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 0.5f);
    // The comparison is exact, so the spring has to end with a speed of zero, not one that merely
    // fades.
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
}

TEST_F(UiScrollFixture, InertiaGlidesDeceleratesAndStops) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({540, 700}, {540, 900}, 10); // 200 in 10 frames: 1200 per second
    const float released = content.AnchoredPosition().y;
    EXPECT_NEAR(released, 200, 1e-3f);
    EXPECT_GT(scroll->Velocity().y, 500);
    world.Step(SCROLL_FRAME);
    const float v1 = scroll->Velocity().y;
    EXPECT_GT(content.AnchoredPosition().y, released);
    world.StepSeconds(0.5f, SCROLL_FRAME);
    EXPECT_LT(scroll->Velocity().y, v1);
    world.StepSeconds(8, SCROLL_FRAME);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(content.AnchoredPosition().y, 1200 + 1e-3f);
    const float stopped = content.AnchoredPosition().y;

    Drag({540, 700}, {540, 650}, 5); // a gesture back down, then stopped by code
    // This has to follow the drag: the release leaves a speed behind, and inertia would otherwise
    // move the list during the next second.
    scroll->StopMovement();
    const float held = content.AnchoredPosition().y;
    world.StepSeconds(1, SCROLL_FRAME);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, held);
    EXPECT_NEAR(held, stopped - 50, 1e-3f);
}

TEST_F(UiScrollFixture, WheelScrollsAndIsClamped) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(100);
    PointerEventData wheel = PointerAt({540, 960});
    wheel.scrollDelta = {0, -2}; // towards the user: further down the list
    scroll->OnScroll(wheel);
    // A turn of -2 at a sensitivity of 100 moves the list by 200, with no frame in between. The
    // second turn asks for 200 - 500 = -300 and stops at 0.
    EXPECT_NEAR(content.AnchoredPosition().y, 200, 1e-3f);
    wheel.scrollDelta = {0, 5};
    scroll->OnScroll(wheel);
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(UiScrollFixture, ScrollBarFollowsAndDrivesThePosition) {
    GameObject& barObject = world.CreateObject("Scrollbar", &view);
    auto& barRect = barObject.AddComponent<RectTransform>();
    barRect.SetAnchors({1, 0}, {1, 1});
    barRect.SetSizeDelta({20, 0});
    auto& bar = barObject.AddComponent<Scrollbar>();
    bar.SetDirection(SlideDirection::BottomToTop);
    auto& handle = world.CreateObject("Handle", &barObject).AddComponent<RectTransform>();
    handle.Stretch();
    bar.SetHandleRect(&handle);
    scroll->SetVerticalScrollbar(&bar);
    EXPECT_FLOAT_EQ(bar.Size(), 0.4f); // 800 of 2000 visible
    EXPECT_FLOAT_EQ(bar.Value(), 1);

    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    bar.SetValue(0); // as a drag on the bar would
    EXPECT_NEAR(content.AnchoredPosition().y, 1200, 1e-3f);

    content.SetSizeDelta({0, 4000}); // the list grew: the bar shrinks at the next frame
    world.Step(SCROLL_FRAME);
    EXPECT_FLOAT_EQ(bar.Size(), 0.2f);
    // The content hangs from its top, so it stays at y 1200 while the hidden length grows to 4000
    // - 800 = 3200. The bar's value therefore becomes 0.625.
    EXPECT_NEAR(bar.Value(), 1 - 1200.0f / 3200.0f, 1e-5f);

    scroll->SetVerticalScrollbar(nullptr);
    // The value really changes here, from 0.625 to 1, so a bar that was still attached would move
    // the content to y 0.
    bar.SetValue(1);
    EXPECT_NEAR(content.AnchoredPosition().y, 1200, 1e-3f);
}

TEST_F(UiScrollFixture, HorizontalPagesLikeThePagedView) {
    // Three 600-wide pages side by side, scrolled horizontally.
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // Anchored and pivoted at the left, the content shows its first page at x 0. The hidden width
    // is 1800 - 600 = 1200, so page 1, at 0.5, lies at x -600. Unlike on the vertical axis, the
    // normalised value grows with the distance scrolled.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1800, 0});
    content.SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    for (int page = 0; page < 3; ++page) {
        scroll->SetHorizontalNormalizedPosition(page / 2.0f);
        EXPECT_NEAR(content.AnchoredPosition().x, -600.0f * page, 1e-3f);
    }
}
