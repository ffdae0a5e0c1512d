/*
 * Checks how anchors, pivot, offsets, scale and rotation become rectangles in canvas units, how
 * the scaler ties those units to screen pixels, and how masks and control groups affect drawing
 * and hits. The fixture supplies a root canvas of 1080 x 1920 units, and the tests build elements
 * under it. Results are read straight after the setters, with no World::Step, so the getters must
 * reflect the current state. The last test uses a lone image without a canvas.
 */
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;
using namespace engine::ui;

namespace {

void ExpectPlacedRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct UiRectFixture : ::testing::Test {
    World world;
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    RectTransform& canvasRect = canvasObject.AddComponent<RectTransform>();

    // A new element starts centred on its parent with its pivot in its middle, and tests that set
    // only a size rely on this.
    RectTransform& Element(const char* name, GameObject& parent) {
        return world.CreateObject(name, &parent).AddComponent<RectTransform>();
    }
};

} // namespace

TEST_F(UiRectFixture, RootCanvasCoversTheReferenceSpaceWhateverItsAnchors) {
    canvasRect.SetAnchors({0.3f, 0.3f}, {0.4f, 0.4f});
    canvasRect.SetSizeDelta({5, 5});
    ExpectPlacedRect(canvasRect.GetWorldRect(), 0, 0, 1080, 1920);
    UiScreen::Of(world).SetSize({540, 960}); // the window opens at half the reference resolution
    ExpectPlacedRect(canvasRect.GetWorldRect(), 0, 0, 1080, 1920);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
}

TEST_F(UiRectFixture, AnchorsPivotAndSizeGiveTheRectangle) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {450, 930, 200, 100}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {30, -40},
         {100, 50},
         {30, 1920 - 40 - 50, 100, 50}},
        {"bottom-right, pivot centre",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-60, 60},
         {120, 120},
         {960, 0, 120, 120}},
        {"stretched horizontally, fixed height at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -100},
         {-40, 200},
         {20, 1620, 1040, 200}},
        {"full stretch with a negative size delta",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-80, -80},
         {40, 40, 1000, 1840}},
    };
    // The size is the anchor span plus the size delta, and the pivot sits at the anchor reference
    // point plus the anchored position. For the centred case that is (540, 960) + (10, 20) = (550,
    // 980), less half of 200 x 100, giving (450, 930). For the horizontal stretch the width is
    // 1080 - 40 = 1040, and a top edge at 1920 - 100 = 1820 puts the bottom at 1620.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& r = Element(c.name, canvasObject);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetAnchoredPosition(c.anchoredPosition);
        r.SetSizeDelta(c.sizeDelta);
        ExpectPlacedRect(r.GetWorldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UiRectFixture, StretchMarginsAndSizeWithCurrentAnchorsNest) {
    RectTransform& panel = Element("Panel", canvasObject);
    panel.Stretch(100, 200, 50, 300); // left, bottom, right, top
    ExpectPlacedRect(panel.GetWorldRect(), 100, 200, 930, 1420);
    EXPECT_EQ(panel.OffsetMin(), (Vec2{100, 200}));
    // The upper offset is measured from the upper-right anchor, so the right and top margins come
    // back negated.
    EXPECT_EQ(panel.OffsetMax(), (Vec2{-50, -300}));

    RectTransform& bar = Element("Bar", panel.GetGameObject());
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0, 0});
    bar.SetAnchoredPosition({0, 0});
    bar.SetSizeWithCurrentAnchors(Axis::Vertical, 80);
    bar.SetSizeWithCurrentAnchors(Axis::Horizontal, 465);
    ExpectPlacedRect(bar.GetWorldRect(), 100, 200, 465, 80);
    // The bar's anchors span the panel's full width of 930, so a width of 465 needs a delta of 465
    // - 930 = -465. Vertically the anchors coincide and the delta is the height itself.
    EXPECT_EQ(bar.SizeDelta(), (Vec2{-465, 80}));
}

TEST_F(UiRectFixture, RotationAndScaleTurnAboutThePivotAndContainsFollows) {
    RectTransform& parent = Element("Parent", canvasObject);
    parent.SetSizeDelta({400, 200});
    parent.GetGameObject().SetLocalScale({2, 2, 1});
    RectTransform& child = Element("Child", parent.GetGameObject());
    child.SetAnchors({1, 1}, {1, 1}); // the parent's upper-right corner
    child.SetPivot({0, 0});
    child.SetSizeDelta({100, 20});
    child.GetGameObject().SetLocalRotation(90);

    // Parent: centred, 800 x 400 after scaling, so its upper-right corner is at (940, 1160).
    const auto corners = child.GetWorldCorners();
    const Vec2 expected[] = {{940, 1160}, {900, 1160}, {900, 1360}, {940, 1360}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << i;
    }
    ExpectPlacedRect(child.GetWorldRect(), 900, 1160, 40, 200);
    EXPECT_TRUE(child.Contains({920, 1300}));
    EXPECT_FALSE(child.Contains({960, 1300})); // inside the unrotated box, outside the turned one
    const Vec2 back = child.LocalToCanvas(child.CanvasToLocal({913, 1234}));
    EXPECT_NEAR(back.x, 913, 1e-3f);
    EXPECT_NEAR(back.y, 1234, 1e-3f);

    child.GetGameObject().SetLocalScale({0, 1, 1}); // flattened: nothing is inside
    // A zero scale cannot be inverted, so there is no single local point to test. Even the pivot,
    // which does lie on the flattened element, must be refused.
    EXPECT_FALSE(child.Contains(child.LocalToCanvas({0, 0})));
}

TEST_F(UiRectFixture, CanvasSizeAndScreenMappingFollowTheScaler) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1, {1080, 1920}},
        {{540, 960}, 1, 0.5f, {1080, 1920}},
        {{1920, 1080}, 1, 0.5625f, {3413.333f, 1920}}, // wider than 9:16, scaled by height
        {{1920, 1080}, 0, 1.7777778f, {1080, 607.5f}},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f), {2160 / std::sqrt(2.0f), 1920 / std::sqrt(2.0f)}},
    };
    // A match of 0 scales by width and 1 by height. Values between blend the two ratios as powers:
    // 2160 x 1920 has ratios 2 and 1, so 0.5 gives the square root of 2, about 1.414, where a
    // plain average would give 1.5. The canvas size is the screen size divided by the scale, such
    // as 1080 / 1.7778 = 607.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        UiScreen::Of(world).SetSize(c.screen);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 1e-2f);
        // Screen pixels are top-left, y down; the canvas is bottom-left, y up.
        const Vec2 topLeft = canvas.ScreenToCanvas({0, 0});
        EXPECT_NEAR(topLeft.y, c.canvasSize.y, 1e-2f);
        const Vec2 roundTrip = canvas.CanvasToScreen(canvas.ScreenToCanvas({17, 33}));
        EXPECT_NEAR(roundTrip.x, 17, 1e-3f);
        EXPECT_NEAR(roundTrip.y, 33, 1e-3f);
    }
}

TEST_F(UiRectFixture, ScalerAndScreenRefuseBadValues) {
    EXPECT_THROW(scaler.SetMatchWidthOrHeight(1.5f), std::invalid_argument);
    // Ordered comparisons with NaN are false, so a range check of the form m < 0 || m > 1 would
    // let it through.
    EXPECT_THROW(scaler.SetMatchWidthOrHeight(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(scaler.SetReferenceResolution({0, 1920}), std::invalid_argument);
    EXPECT_THROW(scaler.ScaleFactorFor({-1, 10}), std::invalid_argument);
    EXPECT_THROW(UiScreen::Of(world).SetSize({0, 0}), std::invalid_argument);
    // A refused size must leave the stored one untouched.
    EXPECT_EQ(UiScreen::Of(world).Size(), UiScreen::DEFAULT_SIZE);
}

TEST_F(UiRectFixture, RootCanvasesDrawBySortingOrderThenHierarchy) {
    GameObject& popups = world.CreateObject("Popups");
    popups.AddComponent<Canvas>().SetSortingOrder(10);
    GameObject& hud = world.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    GameObject& nested = world.CreateObject("Nested", &canvasObject);
    nested.AddComponent<Canvas>().SetSortingOrder(-5);
    // Popups was created before Hud but draws last because its order is 10. The fixture's canvas
    // and Hud share the default order, so their place in the hierarchy decides. Nested is left out
    // despite its -5, because it has a canvas above it and is no root.
    const auto order = Canvas::RootCanvasesInDrawOrder(world);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &canvas);
    EXPECT_EQ(&order[1]->GetGameObject(), &hud);
    EXPECT_EQ(&order[2]->GetGameObject(), &popups);
    EXPECT_EQ(&nested.GetComponent<Canvas>()->RootCanvas(), &canvas);
}

TEST_F(UiRectFixture, ControlGroupsMultiplyAlphaAndAndTheirFlags) {
    GameObject& window = Element("Window", canvasObject).GetGameObject();
    GameObject& panel = Element("Panel", window).GetGameObject();
    GameObject& button = Element("Button", panel).GetGameObject();
    auto& windowGroup = window.AddComponent<ControlGroup>();
    auto& panelGroup = panel.AddComponent<ControlGroup>();
    windowGroup.SetAlpha(0.5f);
    panelGroup.SetAlpha(0.65f);
    // The walk goes up from the button and multiplies the groups it meets: 0.65 x 0.5 = 0.325. The
    // button has no group of its own.
    EXPECT_FLOAT_EQ(ControlGroup::EffectiveAlpha(button), 0.325f);
    EXPECT_TRUE(ControlGroup::IsInteractable(button));
    EXPECT_TRUE(ControlGroup::BlocksRaycasts(button));

    windowGroup.SetInteractable(false); // locked window: still blocks input
    EXPECT_FALSE(ControlGroup::IsInteractable(button));
    EXPECT_TRUE(ControlGroup::BlocksRaycasts(button));
    // A group acts on its own object and those below it, so the canvas above the window is
    // unaffected.
    EXPECT_TRUE(ControlGroup::IsInteractable(canvasObject));

    panelGroup.SetIgnoreParentGroups(true); // the panel no longer sees the window's group
    EXPECT_FLOAT_EQ(ControlGroup::EffectiveAlpha(button), 0.65f);
    EXPECT_TRUE(ControlGroup::IsInteractable(button));

    panelGroup.SetEnabled(false); // a disabled group does not count, nor stop the walk
    EXPECT_FLOAT_EQ(ControlGroup::EffectiveAlpha(button), 0.5f);
    // The disabled group's ignore setting no longer applies either, so the window's lock reaches
    // the button again.
    EXPECT_FALSE(ControlGroup::IsInteractable(button));
    windowGroup.SetBlocksRaycasts(false);
    EXPECT_FALSE(ControlGroup::BlocksRaycasts(button));

    windowGroup.SetAlpha(3); // clamped
    EXPECT_FLOAT_EQ(windowGroup.Alpha(), 1);

    auto& image = button.AddComponent<Image>();
    image.SetColor({1, 0.5f, 0, 0.8f});
    image.SetTint({0.5f, 1, 1, 1});
    const Color c = image.EffectiveColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.8f);
}

TEST_F(UiRectFixture, GraphicsCatchRaysInsideTheirRectAndMask) {
    RectTransform& viewport = Element("Viewport", canvasObject);
    viewport.SetSizeDelta({200, 200}); // 440..640 x 860..1060
    viewport.GetGameObject().AddComponent<RectMask>();
    RectTransform& item = Element("Item", viewport.GetGameObject());
    item.SetSizeDelta({100, 100});
    item.SetAnchoredPosition({120, 0}); // half outside the viewport: 510..610 + 120 -> 610..710
    auto& image = item.GetGameObject().AddComponent<Image>();

    // The item spans x 610 to 710 and the viewport ends at 640, so only the strip from 610 to 640
    // can be hit.
    EXPECT_TRUE(image.IsRaycastHit({620, 960}));
    EXPECT_FALSE(image.IsRaycastHit({700, 960})); // on the item, clipped away by the viewport
    ASSERT_TRUE(image.ClipRect().has_value());
    ExpectPlacedRect(*image.ClipRect(), 440, 860, 200, 200);

    image.SetRaycastTarget(false);
    EXPECT_FALSE(image.IsRaycastHit({620, 960}));
    // Turned back on first, so that the next miss comes from the inactive object alone.
    image.SetRaycastTarget(true);
    item.GetGameObject().SetActive(false);
    EXPECT_FALSE(image.IsRaycastHit({620, 960}));
}

TEST(UiImage, ActiveSpriteAndFillAmount) {
    World world;
    auto& image = world.CreateObject("Icon").AddComponent<Image>();
    image.SetSprite("Crystals");
    EXPECT_EQ(image.ActiveSprite(), "Crystals");
    image.SetOverrideSprite("CrystalsPressed");
    EXPECT_EQ(image.ActiveSprite(), "CrystalsPressed");
    image.SetOverrideSprite("");
    EXPECT_EQ(image.ActiveSprite(), "Crystals");
    // Amounts outside 0 to 1 are clamped, not refused with an exception as the scaler does.
    image.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    image.SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
}
