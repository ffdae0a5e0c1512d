/*
 * Drives a small menu scene through the harness the way a player or a script would, and checks
 * both the effects and the exact error texts. BuildMenuScene makes the objects, the fixture loads
 * them, and each test then taps, drags, types or scrolls by object path, so input passes through
 * hit testing before a handler runs. Small handler components count what arrives. Later steps in a
 * test often rely on the state left by earlier ones, such as a popup that is still open.
 */
#include "engine/ui/UiAutomation.h"

#include "engine/core/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Runs an action when clicked.
class OnClick : public Component, public IPointerClickHandler {
public:
    explicit OnClick(std::function<void()> action) : _action(std::move(action)) {}
    void OnPointerClick(PointerEventData&) override { _action(); }

private:
    std::function<void()> _action;
};

// Adds up the deltas instead of keeping the last one, so the total does not depend on how many
// frames the drag was spread over.
class DragCounter : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override { total += e.delta; }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    int begins = 0, ends = 0;
    Vec2 total{};
};

// Sums the wheel it receives.
class WheelCounter : public Component, public IScrollHandler {
public:
    void OnScroll(PointerEventData& e) override { total += e.scrollDelta; }
    Vec2 total{};
};

// Puts both anchors on the same point of the parent, so the size delta is the element's real size
// and does not stretch with the parent. An anchor of {0.5, 0.8} in a 1920 high parent lies 1536
// units up.
GameObject& Element(World& world, const char* name, GameObject& parent, Vec2 anchor, Vec2 size) {
    auto& obj = world.CreateObject(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    return obj;
}

// Builds an element with an image that catches taps and a child named "Label" that holds the text.
// The caption is taken out of ray casts, so a tap on the words lands on the returned parent, where
// callers attach their click handlers.
GameObject& Labelled(World& world, const char* name, GameObject& parent, Vec2 anchor, Vec2 size,
                     std::string text) {
    auto& obj = Element(world, name, parent, anchor, size);
    obj.AddComponent<Image>();
    auto& label = Element(world, "Label", obj, {0.5f, 0.5f}, size);
    label.AddComponent<Label>(std::move(text)).SetRaycastTarget(false);
    return obj;
}

// A menu with a title and a play button; play opens a full-screen popup whose OK button closes it.
void BuildMenuScene(World& world) {
    auto& canvasObj = world.CreateObject("Canvas");
    canvasObj.AddComponent<RectTransform>();
    canvasObj.AddComponent<Canvas>();
    canvasObj.AddComponent<CanvasScaler>().SetMatchWidthOrHeight(0.5f);
    auto& menu = Element(world, "Menu", canvasObj, {0.5f, 0.5f}, {1080, 1920});
    Labelled(world, "Title", menu, {0.5f, 0.8f}, {800, 200}, "<color=red>Edge</color>wise");
    auto& play = Labelled(world, "Play", menu, {0.5f, 0.5f}, {400, 150}, "Play");
    auto& popup = Element(world, "Popup", canvasObj, {0.5f, 0.5f}, {1080, 1920});
    // Half transparent and as large as the 1080x1920 menu: Play still shows through it, yet the
    // image catches the taps meant for Play. The menu object has no image of its own, so it
    // catches none.
    popup.AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
    popup.AddComponent<ControlGroup>();
    auto& ok = Labelled(world, "OK", popup, {0.5f, 0.3f}, {300, 120}, "OK");
    // The popup starts closed; its children are already built, and they are hidden along with it.
    popup.SetActive(false);
    // The handlers run long after this function has returned, so each lambda keeps its own copy of
    // the handle and not a reference to a local.
    Handle<GameObject> popupHandle(&popup);
    play.AddComponent<OnClick>([popupHandle] { popupHandle->SetActive(true); });
    ok.AddComponent<OnClick>([popupHandle] { popupHandle->SetActive(false); });
}

// Registers the scene before loading it by the same index. Googletest constructs a new fixture for
// each test, so each one starts with a freshly built menu and a closed popup.
struct UiAutomationTest : test::HarnessTest {
    UiAutomationTest() {
        RegisterScene(0, "Menu", BuildMenuScene);
        LoadScene(0);
    }
};

} // namespace

TEST_F(UiAutomationTest, TapsReachElementsThroughTheEventSystem) {
    // The path names the title's element while the text sits in its "Label" child, so the lookup
    // has to reach below the named object.
    EXPECT_TRUE(HasText("Canvas/Menu/Title", "Edgewise")); // what a player reads, without the markup
    EXPECT_TRUE(Tappable("Canvas/Menu/Play"));
    EXPECT_TRUE(Hidden("Canvas/Popup"));
    Tap("Canvas/Menu/Play");
    EXPECT_TRUE(Visible("Canvas/Popup"));
    EXPECT_TRUE(Visible("Canvas/Menu/Play"));   // still drawn, under the popup...
    EXPECT_TRUE(IsCovered("Canvas/Menu/Play")); // ...which takes any tap there
    EXPECT_FALSE(Tappable("Canvas/Menu/Play"));
    // Caught by hand because EXPECT_THROW would not check the message; the ADD_FAILURE line
    // reports the case where nothing is thrown.
    try {
        Tap("Canvas/Menu/Play");
        ADD_FAILURE() << "a covered element was tapped";
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.what(), "cannot tap 'Canvas/Menu/Play': covered by 'Canvas/Popup' at its centre");
    }
    // A tap on the screen point goes to the popup, as it would for a player.
    TapScreen(Driver().ScreenPointOf(Find("Canvas/Menu/Play")));
    // The popup's image takes the tap but has no click handler, so nothing closes. Only OK does
    // that.
    EXPECT_TRUE(Visible("Canvas/Popup"));
    Tap("Canvas/Popup/OK");
    EXPECT_TRUE(Hidden("Canvas/Popup"));
    EXPECT_TRUE(Tappable("Canvas/Menu/Play"));
}

TEST_F(UiAutomationTest, TapsWorkOnAnyScreenSize) {
    SetScreenSize({540, 960}); // the window's default size
    Tap("Canvas/Menu/Play");
    EXPECT_TRUE(Visible("Canvas/Popup"));
    SetScreenSize({1200, 1600}); // a wider screen: the scaler matches between width and height
    Tap("Canvas/Popup/OK");
    EXPECT_TRUE(Hidden("Canvas/Popup"));
    // Play is anchored to the middle of the menu, which is in the middle of the canvas, so
    // whatever the scale its centre is half the screen: 1200 / 2 = 600 and 1600 / 2 = 800.
    const Vec2 play = Driver().ScreenPointOf(Find("Canvas/Menu/Play"));
    EXPECT_NEAR(play.x, 600, 1e-3f);
    EXPECT_NEAR(play.y, 800, 1e-3f);
}

TEST_F(UiAutomationTest, MissingObjectsNameTheNearestExistingPath) {
    try {
        // "Canvas/Menu" is the longest leading part that exists, so the message stops there and
        // lists its direct children. The misspelt name then stands next to the right one.
        Find("Canvas/Menu/Plya/Label");
        ADD_FAILURE() << "found a missing object";
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.what(), "no object at 'Canvas/Menu/Plya/Label'; nearest existing path: 'Canvas/Menu' "
                               "(children: 'Title', 'Play')");
    }
    try {
        Find("Board/Cell");
        ADD_FAILURE() << "found a missing object";
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.what(), "no object at 'Board/Cell'; no part of it exists (roots: 'Canvas')");
    }
    EXPECT_THROW(Text("Canvas/Popup/Missing"), AutomationError);
    // The menu has labels further down but none on itself: Get looks for the component on the
    // named object only, unlike the text lookup.
    EXPECT_THROW(Get<Label>("Canvas/Menu"), AutomationError);
    EXPECT_EQ(Get<Label>("Canvas/Menu/Play/Label").Text(), "Play");
}

TEST_F(UiAutomationTest, VisibilityExplainsWhyNot) {
    auto& play = Find("Canvas/Menu/Play");
    auto& rect = *play.GetComponent<RectTransform>();
    // One way to hide an element: change applies it, undo must restore the scene completely
    // because the next case starts from it, and reason is the exact text expected.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        const char* reason;
    };
    const Case cases[] = {
        {"inactive parent", [&] { Find("Canvas/Menu").SetActive(false); },
         [&] { Find("Canvas/Menu").SetActive(true); },
         "'Canvas/Menu/Play' is inactive because 'Canvas/Menu' is inactive"},
        {"faded out", [&] { Find("Canvas/Menu").AddComponent<ControlGroup>().SetAlpha(0); },
         [&] { GetWorld().DestroyImmediate(Find("Canvas/Menu").GetComponent<ControlGroup>()); },
         "'Canvas/Menu/Play' is transparent (control group alpha 0)"},
        {"clear colour", [&] { play.GetComponent<Image>()->SetColor(Color::Clear()); },
         [&] { play.GetComponent<Image>()->SetColor(Color::White()); },
         "'Canvas/Menu/Play' is transparent (colour alpha 0)"},
        {"scaled to nothing",
         [&] {
             play.SetLocalScale({0, 0, 1});
         },
         [&] {
             play.SetLocalScale({1, 1, 1});
         },
         "'Canvas/Menu/Play' has no area"},
        {"off screen",
         [&] {
             // Play is 400x150 and centred at 540,960. Moved by 2000 its centre is at x 2540, so
             // its corner is at 2540 - 200 = 2340 and 960 - 75 = 885, the numbers in the message.
             rect.SetAnchoredPosition({2000, 0});
         },
         [&] {
             rect.SetAnchoredPosition({0, 0});
         },
         "'Canvas/Menu/Play' is off screen (at 2340,885 size 400x150 on a 1080x1920 canvas)"},
        {"masked away",
         [&] {
             // The menu clips to a band in the middle of the screen; the title lies above the band.
             Find("Canvas/Menu").AddComponent<RectMask>();
             // The band is 600 high round 960, so it runs from 660 to 1260. The title's anchor
             // moves with the menu to 660 + 0.8 * 600 = 1140, which is inside the band; the extra
             // 400 lifts it to 1540, and with a height of 200 it starts at 1440, clear of the
             // mask.
             Find("Canvas/Menu").GetComponent<RectTransform>()->SetSizeDelta({1080, 600});
             Find("Canvas/Menu/Title").GetComponent<RectTransform>()->SetAnchoredPosition({0, 400});
         },
         [&] {
             GetWorld().DestroyImmediate(Find("Canvas/Menu").GetComponent<RectMask>());
             Find("Canvas/Menu").GetComponent<RectTransform>()->SetSizeDelta({1080, 1920});
             Find("Canvas/Menu/Title").GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
         },
         "'Canvas/Menu/Title' is clipped away by a mask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected reason tells which element the case is about: the mask case hides the
        // title, the others hide Play.
        const std::string path = std::string(c.reason).find("Title") != std::string::npos
                                     ? "Canvas/Menu/Title"
                                     : "Canvas/Menu/Play";
        // Stops the test if an earlier undo left something behind, since the following checks
        // would then mean nothing.
        ASSERT_TRUE(Visible(path));
        c.change();
        // The result passes when the element is hidden and still carries a message, which is how
        // the reason can be compared below.
        const auto result = Hidden(path);
        EXPECT_TRUE(result);
        EXPECT_STREQ(result.message(), c.reason);
        try {
            Tap(path);
            ADD_FAILURE() << "tapped a hidden element";
        } catch (const AutomationError& e) {
            // Tap gives the same reason as Hidden behind a short prefix, so the two explanations
            // have to stay in step.
            EXPECT_EQ(std::string(e.what()), std::string("cannot tap: ") + c.reason);
        }
        c.undo();
        EXPECT_TRUE(Visible(path));
    }
}

TEST_F(UiAutomationTest, ScriptsShareTheHarnessAndReportTheFailingLine) {
    std::vector<std::string> shots;
    SetScreenshotHook([&](const std::string& name) { shots.push_back(name); });
    const long before = GetWorld().GetClock().frameCount;
    EXPECT_TRUE(ScriptPasses(R"(
expect-text Canvas/Menu/Title "Edgewise"
tap Canvas/Menu/Play
expect-visible Canvas/Popup
expect-tappable Canvas/Popup/OK
screenshot popup
wait 0.5
tap Canvas/Popup/OK
expect-hidden Canvas/Popup
wait 2 frames
)"));
    EXPECT_EQ(shots, (std::vector<std::string>{"popup"}));
    // The terms are the first tap, the half second wait at 60 frames a second, the second tap and
    // the two-frame wait. The expect lines and the screenshot take no frames.
    EXPECT_EQ(GetWorld().GetClock().frameCount - before, 2 + 30 + 2 + 2); // taps take two frames each

    auto result = RunScript("tap Canvas/Menu/Play\nexpect-text Canvas/Popup/OK \"Cancel\"\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.message, "expected \"Cancel\", found \"OK\"");
    result = RunScript("# the popup is open\ntap Canvas/Menu/Play");
    EXPECT_EQ(result.ToString(), "line 2 (tap Canvas/Menu/Play): cannot tap 'Canvas/Menu/Play': covered by "
                                 "'Canvas/Popup' at its centre");
    // Names are matched by case, so "Ok" does not find "OK".
    result = RunScript("tap Canvas/Popup/Ok");
    EXPECT_EQ(result.message,
              "no object at 'Canvas/Popup/Ok'; nearest existing path: 'Canvas/Popup' (children: 'OK')");
    result = RunScript("type \"Ann\"");
    EXPECT_EQ(result.message, "cannot type \"Ann\": no input field has the focus");
    // The hook refers to the local list of shots. Clearing it also makes the next screenshot
    // command fail with a message of its own.
    SetScreenshotHook(nullptr);
    result = RunScript("screenshot again");
    EXPECT_EQ(result.message, "no screenshot hook is set (screenshot 'again')");
}

TEST_F(UiAutomationTest, DragsAndWorldTaps) {
    auto& list = Element(GetWorld(), "List", Find("Canvas/Menu"), {0.5f, 0.2f}, {800, 300});
    list.AddComponent<Image>();
    auto& drags = list.AddComponent<DragCounter>();
    DragBy("Canvas/Menu/List", {0, -200}, 0.25f); // upwards on the screen
    EXPECT_EQ(drags.begins, 1);
    EXPECT_EQ(drags.ends, 1);
    // Screen points grow downwards while drag deltas grow upwards, so a move of -200 on the screen
    // arrives as +200.
    EXPECT_NEAR(drags.total.y, 200, 1e-3f);
    EXPECT_TRUE(ScriptPasses("drag Canvas/Menu/List 100,1500 0.1"));
    EXPECT_EQ(drags.ends, 2);

    auto& cam = GetWorld().CreateObject("Main Camera");
    cam.SetPosition({0, 0, -10});
    cam.AddComponent<render::Camera>(8.0f);
    auto& cell = GetWorld().CreateObject("Cell");
    cell.SetPosition({4, -7}); // near the bottom right corner, clear of the menu
    cell.AddComponent<physics::CircleCollider2D>(0.5f);
    int taps = 0;
    cell.AddComponent<OnClick>([&] { ++taps; });
    // The point is 0.1 from the centre of a circle with radius 0.5, so it hits. The script's
    // 4,-7.2 is 0.2 away and hits too, and the tap by name makes three.
    TapWorld({4.1f, -7});
    EXPECT_TRUE(ScriptPasses("tap world:4,-7.2\nexpect-visible Cell\ntap Cell"));
    EXPECT_EQ(taps, 3);
    // The menu covers the middle of the screen: a world object there cannot be tapped.
    cell.SetPosition({0, 0});
    // The origin is straight ahead of the camera, where Play's image lies, and the interface takes
    // the tap before the world does.
    EXPECT_TRUE(IsCovered("Cell"));
    EXPECT_THROW(Tap("Cell"), AutomationError);
}

TEST_F(UiAutomationTest, TypingGoesToTheFocusedInputField) {
    auto& menu = Find("Canvas/Menu");
    auto& fieldObj = Element(GetWorld(), "Name", menu, {0.5f, 0.3f}, {600, 100});
    fieldObj.AddComponent<Image>();
    auto& text = Element(GetWorld(), "Text", fieldObj, {0.5f, 0.5f}, {580, 90});
    auto& label = text.AddComponent<Label>();
    label.SetRaycastTarget(false);
    auto& field = fieldObj.AddComponent<InputField>();
    field.SetTextComponent(&label);
    // The limit shows in the script below: "Ann Le" has 6 characters, so of "ster" only "st" still
    // fits, giving "Ann Lest" with 8.
    field.SetCharacterLimit(8);
    std::vector<std::string> submitted;
    auto sub = field.OnSubmit.Subscribe([&](const std::string& t) { submitted.push_back(t); });

    EXPECT_THROW(Type("Ann"), AutomationError); // nothing has the focus yet
    Tap("Canvas/Menu/Name");
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(Events().Selected(), &fieldObj);
    Type("Ann Lee");
    PressKey(KeyCode::Backspace);
    EXPECT_TRUE(HasText("Canvas/Menu/Name", "Ann Le"));
    EXPECT_TRUE(ScriptPasses("type \"ster\"\nexpect-text Canvas/Menu/Name \"Ann Lest\"\nkey Return"));
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ann Lest"}));

    // A press elsewhere takes the focus away.
    Tap("Canvas/Menu/Name");
    EXPECT_TRUE(field.IsFocused());
    Tap("Canvas/Menu/Title");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(Events().Selected(), nullptr);
    EXPECT_THROW(Type("x"), AutomationError);
}

TEST_F(UiAutomationTest, ButtonsReactOnlyWhileInteractable) {
    auto& obj = Find("Canvas/Menu/Play");
    // The scene's own handler would open the popup on the first tap, and the popup would then
    // cover Play for the taps that follow.
    GetWorld().DestroyImmediate(obj.GetComponent<OnClick>());
    auto& button = obj.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    Tap("Canvas/Menu/Play");
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap("Canvas/Menu/Play"); // still there to be tapped, but it does not react
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // The group sits on the parent: switching it off stops the button below it although the
    // button's own flag is on again.
    auto& group = Find("Canvas/Menu").AddComponent<ControlGroup>();
    group.SetInteractable(false);
    Tap("Canvas/Menu/Play");
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(true);
    Tap("Canvas/Menu/Play/Label"); // the label does not catch rays: the tap lands on the button
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiAutomationTest, ScrollTurnsTheWheelOverItsTarget) {
    auto& list = Element(GetWorld(), "List", Find("Canvas/Menu"), {0.5f, 0.2f}, {800, 300});
    list.AddComponent<Image>();
    auto& wheel = list.AddComponent<WheelCounter>();
    // The two scrolls add up: 0 + 20 = 20 across and -300 + 100 = -200 down.
    EXPECT_TRUE(ScriptPasses("scroll Canvas/Menu/List 0 -300\nscroll Canvas/Menu/List 20 100"));
    EXPECT_EQ(wheel.total, (Vec2{20, -200}));
    // Scrolling over an element without a handler is no error; the wheel just turns with no
    // effect, and the list's total stays as it was.
    EXPECT_TRUE(ScriptPasses("scroll Canvas/Menu/Title 0 -300")); // no wheel handler there
    EXPECT_EQ(wheel.total, (Vec2{20, -200}));
    // Under the popup the list is out of the player's reach.
    Tap("Canvas/Menu/Play");
    const auto result = RunScript("scroll Canvas/Menu/List 0 -300");
    EXPECT_EQ(result.message, "cannot scroll 'Canvas/Menu/List': covered by 'Canvas/Popup' at its centre");
    EXPECT_EQ(wheel.total, (Vec2{20, -200}));
}
