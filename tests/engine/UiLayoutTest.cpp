/*
 * Checks how vertical and horizontal layout groups size and place child rectangles, alone, nested,
 * and together with a content size fitter. Each test puts children under one shared panel, sets
 * the group's options, runs a layout pass and reads the rectangles back. The last test lets
 * World::Step run the pass instead of forcing it. Canvas y grows upwards while lists fill from the
 * top, so an expected y is the panel's height minus what lies above the row and the row's own
 * height.
 */
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

void ExpectLaidOutRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-2f);
    EXPECT_NEAR(r.y, y, 1e-2f);
    EXPECT_NEAR(r.width, w, 1e-2f);
    EXPECT_NEAR(r.height, h, 1e-2f);
}

// Members are initialised in declaration order, so the world must come first and the canvas before
// the panel that becomes its child.
struct UiLayoutFixture : ::testing::Test {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    // A 600 x 1000 panel whose lower-left corner is at (0, 0) of the canvas.
    RectTransform& panel = world.CreateObject("Panel", &canvas).AddComponent<RectTransform>();

    // With both anchors on one point, the size delta is the panel's size itself. The zero pivot
    // keeps the lower-left corner fixed when a fitter changes the height.
    UiLayoutFixture() {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        panel.SetAnchors({0, 0}, {0, 0});
        panel.SetPivot({0, 0});
        panel.SetSizeDelta({600, 1000});
    }
    // The size lasts only on an axis that the parent's group does not control, so tests pass 0
    // where the group or a LayoutElement decides it.
    RectTransform& Child(GameObject& parent, Vec2 size) {
        auto& r = world.CreateObject("Row", &parent).AddComponent<RectTransform>();
        r.SetSizeDelta(size);
        return r;
    }
};

} // namespace

TEST_F(UiLayoutFixture, VerticalListWithPaddingSpacingAndAFittedHeight) {
    auto& list = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    list.SetPadding({20, 30, 10, 40}); // left, right, top, bottom
    list.SetSpacing(5);
    // The group sets the widths, 600 - 20 - 30 = 550, and leaves the heights alone, so those given
    // to Child count in the total.
    list.SetChildControlSize(true, false);
    list.SetChildForceExpand(true, false);
    auto& fitter = panel.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform& a = Child(panel.GetGameObject(), {0, 100});
    RectTransform& hidden = Child(panel.GetGameObject(), {0, 999});
    RectTransform& b = Child(panel.GetGameObject(), {0, 150});
    RectTransform& ignored = Child(panel.GetGameObject(), {0, 999});
    RectTransform& c = Child(panel.GetGameObject(), {0, 50});
    hidden.GetGameObject().SetActive(false);
    ignored.GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // 10 + 100 + 5 + 150 + 5 + 50 + 40: the panel grows up from its bottom pivot.
    EXPECT_NEAR(panel.Size().y, 360, 1e-3f);
    ExpectLaidOutRect(a.GetWorldRect(), 20, 360 - 10 - 100, 550, 100);
    // 115 is what lies above b: 10 of padding, a's 100 and one spacing of 5. For c it is 115 + 150
    // + 5 = 270, which leaves c at y 40, exactly the bottom padding.
    ExpectLaidOutRect(b.GetWorldRect(), 20, 360 - 115 - 150, 550, 150);
    ExpectLaidOutRect(c.GetWorldRect(), 20, 360 - 270 - 50, 550, 50);
    EXPECT_EQ(hidden.SizeDelta(), (Vec2{0, 999}));
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(panel, Axis::Horizontal), 50, 1e-3f); // padding only
}

TEST_F(UiLayoutFixture, AlignmentPlacesARowThatDoesNotFill) {
    auto& list = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    list.SetChildControlSize(false, false);
    list.SetChildForceExpand(false, false);
    RectTransform& a = Child(panel.GetGameObject(), {200, 100});
    RectTransform& b = Child(panel.GetGameObject(), {300, 100});
    const struct {
        TextAnchor alignment;
        float topOfFirst; // distance from the panel's top
        float aLeft, bLeft;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0, 0},
        {TextAnchor::MiddleCenter, 400, 200, 150},
        {TextAnchor::LowerRight, 800, 400, 300},
    };
    // The two rows take 200 of the height of 1000, so 800 is free, and none, half or all of it
    // goes above them. Across, each row is aligned by its own width: when centred, a starts at
    // (600 - 200) / 2 = 200 and b at (600 - 300) / 2 = 150.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        list.SetChildAlignment(c.alignment);
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        ExpectLaidOutRect(a.GetWorldRect(), c.aLeft, 1000 - c.topOfFirst - 100, 200, 100);
        ExpectLaidOutRect(b.GetWorldRect(), c.bLeft, 1000 - c.topOfFirst - 200, 300, 100);
    }
}

TEST_F(UiLayoutFixture, HorizontalRowSharesSpaceByMinimumPreferredAndFlexible) {
    auto& row = panel.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpand(false, false);
    RectTransform& a = Child(panel.GetGameObject(), {0, 0});
    RectTransform& b = Child(panel.GetGameObject(), {0, 0});
    auto& ea = a.GetGameObject().AddComponent<LayoutElement>();
    ea.SetMinSize(50, 10);
    ea.SetPreferredSize(100, 80);
    // Only a has a flexible width, so it takes the whole surplus. The -1 gives it no flexible
    // height, so it stays at its preferred 80.
    ea.SetFlexibleSize(1, -1);
    auto& eb = b.GetGameObject().AddComponent<LayoutElement>();
    eb.SetMinSize(100, 10);
    eb.SetPreferredSize(200, 2000);

    const struct {
        float width;
        float aWidth, bWidth;
    } cases[] = {
        {600, 400, 200},                         // 300 beyond the preferred total: all to the flexible one
        {300, 100, 200},                         // exactly preferred
        {200, 50 + 50 / 3.0f, 100 + 100 / 3.0f}, // a third of the way from minimum to preferred
        {100, 50, 100},                          // below the minimum: the minimum (overflowing)
    };
    // The minimum widths add up to 150 and the preferred ones to 300. At 200 wide, 50 of the 150
    // between them is available, so each child gets a third of its own range on top of its
    // minimum.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        panel.SetSizeDelta({c.width, 1000});
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        ExpectLaidOutRect(a.GetWorldRect(), 0, 1000 - 80, c.aWidth, 80); // preferred height, top-aligned
        EXPECT_NEAR(b.GetWorldRect().x, c.aWidth, 1e-2f);
        EXPECT_NEAR(b.GetWorldRect().width, c.bWidth, 1e-2f);
        EXPECT_NEAR(b.GetWorldRect().height, 1000, 1e-2f); // preferred 2000 clamped to the inner height
    }
    row.SetChildForceExpand(false, true); // every child fills the height
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_NEAR(a.GetWorldRect().height, 1000, 1e-2f);
}

TEST_F(UiLayoutFixture, LabelsAskForTheirTextHeightAndNestedGroupsReport) {
    auto& list = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    list.SetChildForceExpand(true, false);
    auto& fitter = panel.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto& one = world.CreateObject("One", &panel.GetGameObject()).AddComponent<Label>("Level");
    auto& two = world.CreateObject("Two", &panel.GetGameObject()).AddComponent<Label>("Level\n2");
    one.SetFontSize(50);
    two.SetFontSize(50);
    // A nested row whose height comes from its tallest child.
    GameObject& rowObject = world.CreateObject("Row", &panel.GetGameObject());
    rowObject.AddComponent<RectTransform>();
    auto& row = rowObject.AddComponent<HorizontalLayoutGroup>();
    row.SetPadding({0, 0, 5, 5});
    Child(rowObject, {0, 0}).GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(10, 70);
    Child(rowObject, {0, 0}).GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(10, 30);

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    const float line = 50 * Label::LINE_HEIGHT;
    EXPECT_NEAR(one.GetRectTransform().Size().y, line, 1e-3f);
    EXPECT_NEAR(two.GetRectTransform().Size().y, 2 * line, 1e-3f);
    EXPECT_NEAR(one.GetRectTransform().Size().x, 600, 1e-3f); // expanded to the list's width
    // The taller child's 70 plus 5 of padding above and below. The row has no LayoutElement, so
    // this height must come from the nested group itself.
    EXPECT_NEAR(rowObject.GetComponent<RectTransform>()->Size().y, 80, 1e-3f);
    EXPECT_NEAR(panel.Size().y, 3 * line + 80, 1e-3f);
    // A rebuild asked for on the nested row has to start at the outer list, because the row's
    // height also decides the panel's.
    EXPECT_EQ(&LayoutRebuilder::LayoutRoot(*rowObject.GetComponent<RectTransform>()), &panel);
}

TEST_F(UiLayoutFixture, GroupsRebuildByThemselvesOnlyWhenAnInputChanged) {
    auto& list = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    list.SetChildControlSize(true, false);
    list.SetChildForceExpand(true, false);
    auto& fitter = panel.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform& a = Child(panel.GetGameObject(), {0, 100});
    world.Step(1.0f / 60);
    EXPECT_NEAR(panel.Size().y, 100, 1e-3f);

    RectTransform& b = Child(panel.GetGameObject(), {0, 100}); // a row added by code
    world.Step(1.0f / 60);
    EXPECT_NEAR(panel.Size().y, 200, 1e-3f);
    ExpectLaidOutRect(b.GetWorldRect(), 0, 0, 600, 100);

    // An animation moving a row is not undone while nothing about the layout changed.
    a.SetAnchoredPosition(a.AnchoredPosition() + Vec2{15, 0});
    // A row's position is a result of the layout, not an input, so moving it triggers no pass that
    // would overwrite the 15.
    world.Step(1.0f / 60);
    EXPECT_NEAR(a.GetWorldRect().x, 15, 1e-3f);

    b.GetGameObject().SetActive(false);
    world.Step(1.0f / 60);
    EXPECT_NEAR(panel.Size().y, 100, 1e-3f);
    // Hiding b does change an input, so the pass runs again and puts a back at x 0, discarding the
    // offset.
    EXPECT_NEAR(a.GetWorldRect().x, 0, 1e-3f);
}
