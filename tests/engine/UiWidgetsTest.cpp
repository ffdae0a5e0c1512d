/*
 * Exercises the UI widgets by calling their pointer handlers and setters directly, then reading
 * back values, tints, events and rectangles. The fixture gives each test its own world with one
 * canvas, and its helpers hang centred elements and stretched children under it. No test steps the
 * world, so whatever is asserted has to hold as soon as the call returns. The canvas centre is at
 * (540, 960) and y grows upwards; the expected numbers of the slider and scrollbar tests follow
 * from that centre and the element sizes.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// The press position equals the current one, so an event built here carries no travel of its own.
// A widget that is dragged with a second event from this helper has to remember where it was
// grabbed.
PointerEventData EventAt(Vec2 position, PointerButton button = PointerButton::Left) {
    PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    data.button = button;
    return data;
}

struct UiWidgetFixture : ::testing::Test {
    World world;
    // Members are initialised in declaration order, so `world` has to stay above this reference,
    // which is taken from an object the world creates.
    GameObject& canvas = world.CreateObject("Canvas");

    UiWidgetFixture() {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
    }
    // A centred element of the given size.
    GameObject& Element(const char* name, Vec2 size, GameObject* parent = nullptr) {
        // Without a parent the element goes directly under the canvas, which puts its centre at
        // (540, 960). A nested element is centred in its parent, so it lands on the same point
        // when the parent is centred too.
        GameObject& o = world.CreateObject(name, parent ? parent : &canvas);
        o.AddComponent<RectTransform>().SetSizeDelta(size);
        return o;
    }
    // A child covering its parent.
    RectTransform& Stretched(const char* name, GameObject& parent) {
        auto& r = world.CreateObject(name, &parent).AddComponent<RectTransform>();
        r.Stretch();
        return r;
    }
};

} // namespace

TEST_F(UiWidgetFixture, ButtonClicksOnlyWhileItAndItsGroupsAreInteractable) {
    GameObject& window = Element("Window", {800, 800});
    auto& group = window.AddComponent<ControlGroup>();
    GameObject& object = Element("Play", {200, 100}, &window);
    auto& image = object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    PointerEventData tap = EventAt({540, 960});

    button.OnPointerClick(tap);
    EXPECT_EQ(clicks, 1);
    // Only the left button counts as a click: the same position with the right button leaves the
    // counter at 1.
    PointerEventData right = EventAt({540, 960}, PointerButton::Right);
    button.OnPointerClick(right);
    EXPECT_EQ(clicks, 1);

    // The button's own flag is still on here; the group on its parent alone is enough to block
    // both the pointer click and `Press()`, and to make the state read Disabled.
    group.SetInteractable(false); // a locked window
    button.OnPointerClick(tap);
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    // The lock was set on the group and not on the button, so the test asks for a refresh before
    // it compares the tint.
    button.RefreshTint();
    EXPECT_EQ(image.Tint(), button.Colors().disabled);

    // The group is unlocked before the button's own flag is cleared, so the click below can only
    // be refused because of that flag.
    group.SetInteractable(true);
    button.SetInteractable(false);
    button.OnPointerClick(tap);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // An inactive object refuses `Press()` even though the button is interactable again. Once it
    // is active the press goes through, and the count moves from 1 to 2, which shows that none of
    // the refused attempts was queued.
    object.SetActive(false);
    EXPECT_FALSE(button.Press());
    object.SetActive(true);
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiWidgetFixture, ButtonListenersAndRemoveAll) {
    auto& button = Element("B", {10, 10}).AddComponent<Button>();
    std::vector<int> calls;
    button.AddListener([&] { calls.push_back(1); });
    button.AddListener([&] { calls.push_back(2); });
    // Subscribing on the event itself joins the same list as `AddListener`, so it runs third here
    // and is removed by `RemoveAllListeners` as well.
    Subscription scoped = button.OnClick.Subscribe([&] { calls.push_back(3); });
    button.Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    button.RemoveAllListeners();
    EXPECT_EQ(button.ListenerCount(), 0u);
    button.AddListener([&] { calls.push_back(4); }); // "exactly this one" after a remove-all
    button.Press();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
    scoped.Reset(); // a dead subscription stays harmless
    // The listener added after the clearing must survive the reset: the old subscription may not
    // take out an entry that is not its own.
    EXPECT_EQ(button.ListenerCount(), 1u);
}

TEST_F(UiWidgetFixture, ColourStatesFollowThePointer) {
    GameObject& object = Element("B", {100, 100});
    auto& button = object.AddComponent<Button>();
    auto& image = object.AddComponent<Image>(); // added after the button: found on first use
    ColorBlock colors;
    colors.highlighted = {0.9f, 0.9f, 0.9f, 1};
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    button.SetColors(colors);
    PointerEventData data = EventAt({540, 960});
    // The normal colour is already on the image, although it was added after the button and no
    // pointer event has come yet.
    EXPECT_EQ(image.Tint(), colors.normal);
    button.OnPointerEnter(data);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Highlighted);
    EXPECT_EQ(image.Tint(), colors.highlighted);
    button.OnPointerDown(data);
    EXPECT_EQ(image.Tint(), colors.pressed);
    // Up comes before exit, as with a real pointer, so the button ends neither pressed nor
    // highlighted.
    button.OnPointerUp(data);
    button.OnPointerExit(data);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);
    EXPECT_EQ(image.Tint(), colors.normal);
}

TEST_F(UiWidgetFixture, ToggleFlipsShowsItsGraphicAndNotifies) {
    GameObject& object = Element("Mute", {100, 100});
    auto& toggle = object.AddComponent<Toggle>();
    auto& check = Element("Check", {50, 50}, &object).AddComponent<Image>();
    toggle.SetGraphic(&check);
    std::vector<bool> changes;
    auto sub = toggle.OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    // Attaching the graphic applies the toggle's current value at once: the toggle is off, so the
    // image is disabled before any click.
    EXPECT_FALSE(check.Enabled());

    PointerEventData tap = EventAt({540, 960});
    toggle.OnPointerClick(tap);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    toggle.SetIsOn(true); // no change, no event
    // The silent setter still updates the graphic. It also makes the next `SetIsOn(true)` a real
    // change, which is why two `true` entries are recorded and no `false`.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.Enabled());
    toggle.SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));

    toggle.SetInteractable(false);
    toggle.OnPointerClick(tap);
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(UiWidgetFixture, ToggleGroupKeepsOneOn) {
    auto& group = Element("Tabs", {300, 100}).AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
    std::vector<Subscription> subs;
    for (int i = 0; i < 3; ++i) {
        auto& t = Element("Tab", {100, 100}, &group.GetGameObject()).AddComponent<Toggle>();
        t.SetGroup(&group);
        // The index is captured by value because `i` changes with each turn and is gone after the
        // loop, while the list is captured by reference so that the three toggles write into one
        // sequence.
        subs.push_back(t.OnValueChanged.Subscribe([&changes, i](bool on) { changes.emplace_back(i, on); }));
        toggles.push_back(&t);
    }
    PointerEventData tap = EventAt({540, 960});
    toggles[0]->OnPointerClick(tap);
    toggles[2]->OnPointerClick(tap);
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    EXPECT_FALSE(toggles[0]->IsOn());
    // The others go off before the new one reports.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {2, true}}));

    // With switching off not yet allowed, a click on the only active toggle leaves it on. After
    // `SetAllowSwitchOff(true)` the same click clears it, and the group then has no active toggle.
    toggles[2]->OnPointerClick(tap); // the last one on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    group.SetAllowSwitchOff(true);
    toggles[2]->OnPointerClick(tap);
    EXPECT_EQ(group.ActiveToggle(), nullptr);

    // Destroying a toggle takes it out of the group's list, which drops from 3 to 2. `toggles[1]`
    // dangles from here on and must not be used again.
    world.DestroyImmediate(&toggles[1]->GetGameObject());
    EXPECT_EQ(group.Toggles().size(), 2u);
}

TEST_F(UiWidgetFixture, SliderValueRangeAndFill) {
    GameObject& object = Element("Timer", {1000, 40});
    auto& slider = object.AddComponent<Slider>();
    RectTransform& fillArea = Stretched("Fill Area", object);
    RectTransform& fill = Stretched("Fill", fillArea.GetGameObject());
    slider.SetFillRect(&fill);
    std::vector<float> values;
    auto sub = slider.OnValueChanged.Subscribe([&](float v) { values.push_back(v); });

    // The turn timer: maximum first, then the value.
    slider.SetMaxValue(5);
    // The order matters: values are clamped to the current range, so a value set before the
    // maximum is raised would be cut to the old one.
    slider.SetValue(5);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1);
    // 5 - 1.25 = 3.75, which is 0.75 of the range 0 to 5. The fill's right anchor moves to 0.75,
    // and 0.75 of the 1000 wide area gives the width of 750.
    slider.SetValue(slider.Value() - 1.25f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.75f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().y, 1);
    EXPECT_NEAR(fill.GetWorldRect().width, 750, 1e-3f);
    slider.SetValue(-3);
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    slider.SetMaxValue(2);
    slider.SetValue(9);
    EXPECT_FLOAT_EQ(slider.Value(), 2);
    slider.SetMaxValue(1); // shrinking the range pulls the value in
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    // One entry for each real change, holding the clamped value: -3 is reported as 0 and 9 as 2.
    // Changing the maximum reports only when it moves the value, as in the step from 2 to 1.
    EXPECT_EQ(values, (std::vector<float>{5, 3.75f, 0, 2, 1}));
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(values.size(), 5u);
}

TEST_F(UiWidgetFixture, SliderPressAndDragSetTheValue) {
    GameObject& object = Element("Volume", {1000, 40}); // x from 40 to 1040
    auto& slider = object.AddComponent<Slider>();
    RectTransform& handleArea = Stretched("Handle Area", object);
    auto& handle = world.CreateObject("Handle", &handleArea.GetGameObject()).AddComponent<RectTransform>();
    handle.SetSizeDelta({40, 0});
    slider.SetHandleRect(&handle);
    slider.SetMaxValue(10);

    struct Case {
        SlideDirection direction;
        bool whole;
        float pressX;
        float expected;
    };
    // 290 lies 250 into the 1000 wide slider, a quarter: 2.5 of 10, rounded up to 3 with whole
    // numbers, and 7.5 when the direction is reversed. Presses beyond either end clamp to 0 and
    // 10.
    const Case cases[] = {
        {SlideDirection::LeftToRight, false, 290, 2.5f}, {SlideDirection::LeftToRight, true, 290, 3},
        {SlideDirection::RightToLeft, false, 290, 7.5f}, {SlideDirection::LeftToRight, false, -50, 0},
        {SlideDirection::LeftToRight, false, 2000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressX);
        slider.SetWholeNumbers(c.whole);
        slider.SetDirection(c.direction);
        // The start value must be off the target, or the check would pass without any change, and
        // the handle must not lie under the press, because a press on the handle does not move it.
        slider.SetValue(slider.Value() == 1 ? 1.5f : 1); // away from the target, off the handle
        PointerEventData press = EventAt({c.pressX, 960});
        slider.OnPointerDown(press);
        slider.OnPointerUp(press);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected);
    }

    // Grabbing the handle off-centre does not make it jump; dragging moves it by the pointer's travel.
    slider.SetWholeNumbers(false);
    slider.SetDirection(SlideDirection::LeftToRight);
    slider.SetValue(5); // handle centre at x = 540
    EXPECT_NEAR(handle.GetWorldRect().Center().x, 540, 1e-3f);
    // The grab is 10 right of the handle's centre, and that offset is kept: a drag to 650 puts the
    // centre at 640, which is 0.6 of the width and so 6.
    PointerEventData grab = EventAt({550, 960});
    slider.OnPointerDown(grab);
    EXPECT_FLOAT_EQ(slider.Value(), 5);
    PointerEventData drag = EventAt({650, 960});
    slider.OnDrag(drag);
    EXPECT_NEAR(slider.Value(), 6, 1e-4f);
    // Interactivity is lost in the middle of the drag. Were the move to 850 still followed, the
    // value would become 8.
    slider.SetInteractable(false);
    PointerEventData further = EventAt({850, 960});
    slider.OnDrag(further);
    EXPECT_NEAR(slider.Value(), 6, 1e-4f);
}

TEST_F(UiWidgetFixture, ScrollbarHandleStepsAndDrag) {
    GameObject& object = Element("Bar", {40, 1000}); // y from 460 to 1460
    auto& bar = object.AddComponent<Scrollbar>();
    bar.SetDirection(SlideDirection::BottomToTop);
    RectTransform& area = Stretched("Sliding Area", object);
    RectTransform& handle = Stretched("Handle", area.GetGameObject());
    bar.SetHandleRect(&handle);
    bar.SetSize(0.25f);
    bar.SetValue(1);
    // A quarter-long handle at the top.
    EXPECT_NEAR(handle.GetWorldRect().y, 1210, 1e-3f);
    EXPECT_NEAR(handle.GetWorldRect().height, 250, 1e-3f);

    // Drag the handle by its centre from the top to the middle.
    PointerEventData begin = EventAt({540, 1335});
    bar.OnBeginDrag(begin);
    PointerEventData drag = EventAt({540, 960});
    bar.OnDrag(drag);
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-4f);

    // A press below the handle pages down by one handle length.
    PointerEventData below = EventAt({540, 500});
    bar.OnPointerDown(below);
    EXPECT_NEAR(bar.Value(), 0.25f, 1e-4f);

    // The value is snapped as soon as steps are set: 0.25 is halfway between 0 and 0.5 and goes
    // up. 0.2 is nearer to 0 and goes down.
    bar.SetNumberOfSteps(3); // 0, 0.5, 1
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    bar.SetValue(0.2f);
    EXPECT_FLOAT_EQ(bar.Value(), 0);
    EXPECT_THROW(bar.SetNumberOfSteps(-1), std::invalid_argument);

    // Zero is accepted where -1 throws, so the valid counts start at 0.
    bar.SetNumberOfSteps(0);
    bar.SetDirection(SlideDirection::TopToBottom);
    bar.SetValue(0); // the top
    EXPECT_NEAR(handle.GetWorldRect().YMax(), 1460, 1e-3f);
}
