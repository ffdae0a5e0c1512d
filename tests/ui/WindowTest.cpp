/*
 * Follows a popup window through showing, fading, closing, back-key presses, a deactivated parent
 * and destruction, in a world the tests advance by hand. The fixture builds a canvas with one
 * window and a button behind it. Each test calls the window or taps the screen, steps some seconds
 * or frames, then reads the window's state and its control group's alpha and input flags. The last
 * test builds its own scene, in which children that start inactive must get one active frame to
 * register themselves.
 */
#include "engine/ui/ControlGroup.h"
#include "game/shell/BackKeyHandler.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/ControlGroupExtensions.h"
#include "game/shell/InitChildrenAtStart.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"
#include "game/shell/WindowBehaviour.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {

// Counts how often the opened and closed events fire, so that a test can tell one real opening
// from two calls of ShowWindow.
class TestWindow : public WindowBehaviour<TestWindow> {
public:
    int opened = 0;
    int closed = 0;

protected:
    void Awake() override {
        // The override replaces the base Awake, so without this call the base class's own setup
        // would be skipped.
        WindowBehaviour::Awake();
        _subscriptions += OnScreenOpened.Subscribe([this] { ++opened; });
        _subscriptions += OnScreenClosed.Subscribe([this] { ++closed; });
    }

private:
    engine::SubscriptionBag _subscriptions;
};

// Records that its Start ran, which shows that the manager was really started and not merely
// found.
class TestManagerUnderContainer : public Singleton<TestManagerUnderContainer> {
public:
    bool started = false;

protected:
    void Start() override { started = true; }
};

namespace {

using engine::GameObject;
using engine::World;

// The fade time in seconds that the tests expect. Steps add or take off a small margin, so that no
// check hangs on the exact frame in which a fade ends.
constexpr float ANIM = 0.5f;

class WindowTest : public testing::ShellTest {
protected:
    // A window under a canvas, created active and hidden by nobody: Closed at alpha 0 until shown.
    void SetUp() override {
        BuildScene([this](World& world) {
            auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
            WidgetBuilders::BuildTextButton(canvas.GetGameObject(), "Behind", "Behind", {300, 120}, {0, 700});
            window =
                &PopupBuilders::BuildWindow<TestWindow>(canvas.GetGameObject(), "Window", {800, 600}, "Test");
        });
        // Valid only after BuildScene, whose lambda sets window. A failed assertion here also
        // keeps the test body from running with a null group.
        group = window->GetControlGroup();
        ASSERT_NE(group, nullptr);
    }

    GameObject& Object() { return window->GetGameObject(); }

    // Both pointers are borrowed from the scene and never deleted here.
    TestWindow* window = nullptr;
    engine::ui::ControlGroup* group = nullptr;
};

TEST_F(WindowTest, StartsClosedTransparentAndLocked) {
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_TRUE(Tappable("Canvas/Behind")) << "touches pass through a closed window";
}

TEST_F(WindowTest, ShowFadesInOnceAndIsVisibleOnlyWhenOpaque) {
    // Turned off first, so that the test also proves that ShowWindow activates the object. The
    // second ShowWindow must change nothing: opened stays at 1.
    Object().SetActive(false);
    window->ShowWindow();
    window->ShowWindow();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(Object().ActiveSelf());
    EXPECT_EQ(window->opened, 1);
    EXPECT_TRUE(group->Interactable()) << "takes input from the first frame of its fade-in";
    EXPECT_TRUE(group->BlocksRaycasts());
    StepSeconds(ANIM / 2);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_FALSE(window->IsVisible());
    // The other half of the fade plus two spare frames, because the next check wants an alpha of
    // exactly 1.
    StepSeconds(ANIM / 2 + 2 * FrameSeconds());
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(Tappable("Canvas/Behind")) << "the open window's backdrop covers what lies below";
}

TEST_F(WindowTest, CloseLocksAtOnceAndTurnsOffAfterTheFadeThenRunsTheAction) {
    window->ShowWindow();
    StepSeconds(ANIM + 0.1f);
    int actions = 0;
    window->CloseWindow([&] { ++actions; });
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    // At 0.4 s of the 0.5 s fade the object is still active and the action waits, although input
    // was locked at once. The next step passes the end by two frames.
    StepSeconds(ANIM - 0.1f);
    EXPECT_TRUE(Object().ActiveSelf());
    EXPECT_EQ(actions, 0);
    StepSeconds(0.1f + 2 * FrameSeconds());
    EXPECT_FALSE(Object().ActiveSelf());
    EXPECT_EQ(window->closed, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(WindowTest, CloseOnAClosedWindowDoesNotRunTheAction) {
    int actions = 0;
    window->CloseWindow([&] { ++actions; });
    StepSeconds(1);
    EXPECT_EQ(actions, 0);
    window->ShowWindow();
    // This close carries no action, so a count above zero could only come from the second call.
    window->CloseWindow();
    window->CloseWindow([&] { ++actions; }); // already closing
    StepSeconds(1);
    EXPECT_EQ(actions, 0);
}

TEST_F(WindowTest, ShowingAClosingWindowKeepsItOpenAndDropsTheCloseAction) {
    window->ShowWindow();
    StepSeconds(ANIM + 0.1f);
    int actions = 0;
    window->CloseWindow([&] { ++actions; });
    StepSeconds(ANIM / 2);
    const float midAlpha = group->Alpha();
    ASSERT_GT(midAlpha, 0.0f);
    window->ShowWindow();
    EXPECT_EQ(group->Alpha(), midAlpha) << "fades back in from where it is";
    // Looks at each of the 60 frames, since a turn-off left over from the dropped close could
    // strike in any one of them.
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        ASSERT_TRUE(Object().ActiveSelf());
    }
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->closed, 0);
}

TEST_F(WindowTest, ClosingWhileOpeningFadesOutOverTheFullTime) {
    window->ShowWindow();
    StepSeconds(ANIM / 2);
    ASSERT_LT(group->Alpha(), 1.0f);
    window->CloseWindow();
    // The close began at about half alpha. A fade at constant speed would end after about 0.25 s,
    // so still being active three frames before 0.5 s shows that the full time is used.
    StepSeconds(ANIM - 3 * FrameSeconds());
    EXPECT_TRUE(Object().ActiveSelf()) << "still fading after most of the full time";
    EXPECT_GT(group->Alpha(), 0.0f);
    StepSeconds(4 * FrameSeconds());
    EXPECT_FALSE(Object().ActiveSelf());
}

TEST_F(WindowTest, TheClickableAreaForceClosesTheWindowButThePanelDoesNot) {
    window->ShowWindow();
    StepSeconds(ANIM + 0.1f);
    Tap("Canvas/Window/Panel");
    EXPECT_TRUE(window->IsOpen());
    // The backdrop's lower-left corner lies outside the panel.
    TapScreen({20, 1900});
    EXPECT_FALSE(window->IsOpen());
    StepSeconds(ANIM + 0.1f);
    EXPECT_FALSE(Object().ActiveSelf());
}

TEST_F(WindowTest, AWindowWhoseParentIsDeactivatedEndsClosed) {
    window->ShowWindow();
    StepSeconds(ANIM + 0.1f);
    // The window must count as closed at once, while its fade still has to finish under the
    // inactive canvas. Turning the canvas on again must not reopen it.
    Find("Canvas").SetActive(false);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(group->Interactable());
    StepSeconds(ANIM + 0.1f);
    EXPECT_FALSE(Object().ActiveSelf()) << "the finished fade-out turned it off";
    Find("Canvas").SetActive(true);
    EXPECT_FALSE(window->IsOpen());
}

// Escape with a window open over a screen's back button: the window takes it, even while it is
// locked waiting for an answer, and only a closed window lets it through to the screen behind.
TEST_F(WindowTest, AnOpenWindowHoldsEscapeAndOnlyAClosedOneLetsItThrough) {
    // Makes the button behind the window a back-key target, so that a press the window lets
    // through shows up in backs.
    auto& behind = Get<ButtonWithText>("Canvas/Behind");
    behind.GetGameObject().AddComponent<BackKeyTarget>();
    int backs = 0;
    auto counting = behind.OnClickAction.Subscribe([&] { ++backs; });
    auto& escape = GetWorld().CreateObject("Keyboard").AddComponent<BackKeyHandler>();

    window->ShowWindow();
    StepSeconds(ANIM + 0.1f);
    ControlGroupExtensions::LockGroup(*group); // waiting, as the nickname popup does after Confirm
    // PressBack reports the key as handled although nothing closes: the locked window swallows it.
    EXPECT_TRUE(escape.PressBack());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(backs, 0);

    ControlGroupExtensions::UnlockGroup(*group);
    EXPECT_TRUE(escape.PressBack());
    EXPECT_FALSE(window->IsOpen()) << "a window without a back button closes itself";
    EXPECT_EQ(backs, 0);
    StepSeconds(ANIM + 0.1f);

    EXPECT_TRUE(escape.PressBack());
    EXPECT_EQ(backs, 1);
}

TEST_F(WindowTest, ADestroyedWindowStopsItsFade) {
    window->ShowWindow();
    // Two frames put the fade under way, so that the destruction interrupts it.
    StepFrames(2);
    GetWorld().Destroy(&Object());
    StepSeconds(ANIM + 0.1f); // a fade still running would touch a dead group
    EXPECT_EQ(GetWorld().Find("Canvas/Window"), nullptr);
}

using InitChildrenAtStartTest = testing::ShellTest;

TEST_F(InitChildrenAtStartTest, ShowsEveryChildForOneFrameSoTheyRegisterThenHidesThem) {
    BuildScene([](World& world) {
        auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
        auto& container = world.CreateObject("Windows", &canvas.GetGameObject());
        container.AddComponent<InitChildrenAtStart>();
        auto& manager = world.CreateObject("Manager", &container);
        manager.AddComponent<TestManagerUnderContainer>();
        // Both children are switched off while the scene is built, so their active state after the
        // first frame is the container's doing.
        manager.SetActive(false);
        PopupBuilders::BuildWindow<TestWindow>(container, "Window", {800, 600})
            .GetGameObject()
            .SetActive(false);
    });
    // LoadScene ran the first frame: the container's Start showed the children.
    EXPECT_TRUE(Find("Canvas/Windows/Manager").ActiveSelf());
    // The second frame must hide the children again, yet both stay reachable through Instance.
    StepFrames(1);
    EXPECT_FALSE(Find("Canvas/Windows/Manager").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Windows/Window").ActiveSelf());
    auto* manager = TestManagerUnderContainer::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "Manager") << "registered, not created on demand";
    EXPECT_TRUE(manager->started);
    auto* window = TestWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetGameObject().Path(), "Canvas/Windows/Window");
    window->ShowWindow();
    // The 0.5 s fade with a tenth of a second to spare.
    StepSeconds(0.6f);
    EXPECT_TRUE(window->IsVisible());
}

} // namespace
} // namespace game
