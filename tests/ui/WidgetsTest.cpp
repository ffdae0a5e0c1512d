/*
 * Tests the shell's button helpers and its paged scroll view. ButtonsTest works on a bare world
 * and presses buttons directly, checking which listeners remain bound and what state reaches the
 * control group or the label. PagedScrollTest builds a three-page view on the harness and moves it
 * by taps and drags, reading the page number, the page text and the scroll position. A page change
 * shows in the text at once while the scrolling takes about a second, so the position checks come
 * after a wait.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Constants.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/EnumsUi.h"
#include "game/shell/HorizontalScrollSnap.h"
#include "game/shell/WidgetBuilders.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

using engine::World;
using engine::ui::Button;
using Enums::AIDifficulty;

class ButtonsTest : public ::testing::Test {
protected:
    // The world owns the object, so the reference is good for as long as the fixture's world keeps
    // it.
    Button& MakeButton(const std::string& name) { return world.CreateObject(name).AddComponent<Button>(); }
    World world;
};

TEST_F(ButtonsTest, InitButtonsWithEnumTypeBindsButtonIToTheValueI) {
    // The null entry binds nothing but still takes up index 1, so the third button keeps the value
    // at index 2, Hard.
    std::vector<Button*> buttons{&MakeButton("Easy"), nullptr, &MakeButton("Hard")};
    int stale = 0;
    buttons[0]->AddListener([&] { ++stale; });
    std::vector<AIDifficulty> chosen;
    Enums::InitButtonsWithEnumType<AIDifficulty>(buttons, [&](AIDifficulty d) { chosen.push_back(d); });
    // Pressed in reverse order, so the values recorded must come from the buttons and not from the
    // order of binding.
    buttons[2]->Press();
    buttons[0]->Press();
    EXPECT_EQ(chosen, (std::vector<AIDifficulty>{AIDifficulty::Hard, AIDifficulty::Easy}));
    EXPECT_EQ(stale, 0) << "earlier click listeners are removed";

    // No list binds nothing, even for a type that is not an enumeration.
    EXPECT_NO_THROW(Enums::InitButtonsWithEnumType<AIDifficulty>(nullptr, nullptr));
    // This compiles and returns quietly for int, so the check for an enumeration is made at run
    // time, and only when there is a list.
    EXPECT_NO_THROW(Enums::InitButtonsWithEnumType<int>(nullptr, nullptr));
    std::vector<Button*> none;
    EXPECT_NO_THROW(Enums::InitButtonsWithEnumType<AIDifficulty>(none, nullptr));
}

TEST_F(ButtonsTest, InitButtonsWithEnumTypeArgumentErrors) {
    std::vector<Button*> buttons{&MakeButton("A")};
    try {
        Enums::InitButtonsWithEnumType<int>(buttons, [](int) {});
        // Reached only if nothing was thrown; an exception of another type would leave the test
        // through the catch below unhandled and fail it too.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "T must be an enumerated type");
    }

    // Three buttons against two modes: indices 0 and 1 find a value and index 2 does not.
    std::vector<Button*> three{&MakeButton("Player"), &MakeButton("Top10"), &MakeButton("Extra")};
    std::vector<Enums::LeaderboardMode> chosen;
    try {
        Enums::InitButtonsWithEnumType<Enums::LeaderboardMode>(
            three, [&](Enums::LeaderboardMode m) { chosen.push_back(m); });
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "InitButtonsWithEnumType -- There are more buttons to register than types in "
                               "LeaderboardMode.");
    }
    // Buttons are bound one after another and the error comes at the one without a value, so this
    // button already has its listener.
    three[1]->Press();
    EXPECT_EQ(chosen, std::vector<Enums::LeaderboardMode>{Enums::LeaderboardMode::Top10})
        << "buttons bound before the failure stay bound";
    EXPECT_EQ(three[2]->ListenerCount(), 0u);
}

// Registering replaces the listeners instead of adding one, so code that sets up the same button
// again does not make one press act twice.
TEST_F(ButtonsTest, RegisterButtonTwiceLeavesOnlyTheSecondAction) {
    Button& button = MakeButton("B");
    std::vector<int> calls;
    ButtonExtensions::RegisterButton(button, [&] { calls.push_back(1); });
    ButtonExtensions::RegisterButton(button, [&] { calls.push_back(2); });
    button.Press();
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(button.ListenerCount(), 1u);
}

TEST_F(ButtonsTest, SpritesGoToTheButtonsImage) {
    auto& object = world.CreateObject("WithImage");
    auto& image = object.AddComponent<engine::ui::Image>();
    auto& button = object.AddComponent<Button>();
    ButtonExtensions::SetSprite(button, "ButtonPrimary");
    ButtonExtensions::OverrideSprite(button, "ButtonPrimaryPressed");
    EXPECT_EQ(image.Sprite(), "ButtonPrimary");
    // The override changes what is shown and leaves the base sprite in place, as the check above
    // confirms.
    EXPECT_EQ(image.ActiveSprite(), "ButtonPrimaryPressed");
}

// The result is the state and the last registered condition together; with no condition the state
// decides alone. So {false, true} with a true state is active, {true, false} is not, and a true
// condition cannot lift a false state.
TEST_F(ButtonsTest, RefreshButtonStateCombinesTheStateWithTheLastCondition) {
    struct Case {
        bool state;
        std::vector<bool> conditions;
        bool active;
    };
    const Case cases[] = {{true, {}, true},
                          {false, {}, false},
                          {true, {false}, false},
                          {true, {false, true}, true},
                          {true, {true, false}, false},
                          {false, {true}, false}};
    for (const Case& c : cases) {
        auto& o = world.CreateObject("Case");
        o.AddComponent<Button>();
        auto& g = o.AddComponent<engine::ui::ControlGroup>();
        auto& b = o.AddComponent<ButtonWithControlGroup>();
        // Each condition holds its own copy of the result, as it is called only after the loop,
        // from RefreshButtonState.
        for (bool result : c.conditions)
            b.RegisterButtonActivityFunc([result] { return result; });
        b.RefreshButtonState(c.state);
        EXPECT_EQ(g.Interactable(), c.active);
        EXPECT_EQ(g.Alpha(), c.active ? Constants::ENABLED_GROUP_ALPHA : Constants::DISABLED_GROUP_ALPHA);
    }
    // Without a control group only the state is computed.
    auto& bare = world.CreateObject("Bare").AddComponent<ButtonWithControlGroup>();
    EXPECT_NO_THROW(bare.RefreshButtonState(true));
    EXPECT_EQ(bare.GetControlGroup(), nullptr);
}

TEST_F(ButtonsTest, ButtonWithTextRaisesItsActionsOnClickAndAnswersTheLastValidation) {
    // Pointers are declared out here because the objects are made inside the batch's block but
    // used after it.
    Button* raw = nullptr;
    engine::ui::Label* labelPtr = nullptr;
    ButtonWithText* buttonPtr = nullptr;
    {
        World::CreationBatch batch(world); // the label is set before Awake, as a scene sets it
        auto& object = world.CreateObject("Confirm");
        raw = &object.AddComponent<Button>();
        // Added before ButtonWithText wakes, and must be gone afterwards: any press that still
        // reaches it fails the test.
        raw->AddListener([] { ADD_FAILURE() << "a ButtonWithText owns its button's clicks"; });
        labelPtr = &world.CreateObject("Label", &object).AddComponent<engine::ui::Label>();
        buttonPtr = &object.AddComponent<ButtonWithText>();
        buttonPtr->SetLabel(labelPtr);
    }
    ButtonWithText& button = *buttonPtr;
    engine::ui::Label& label = *labelPtr;

    int plain = 0;
    auto s1 = button.OnClickAction.Subscribe([&] { ++plain; });
    // With no validation subscribed there is no answer to give, but the plain action is raised all
    // the same.
    EXPECT_EQ(button.OnClick(), std::nullopt);
    auto s2 = button.OnClickActionWithValidation.Subscribe([] { return true; });
    auto s3 = button.OnClickActionWithValidation.Subscribe([] { return false; });
    // The subscribers answer true and then false, and the later answer is the one returned.
    EXPECT_EQ(button.OnClick(), std::optional<bool>(false));
    raw->Press();
    // Two direct OnClick calls and one press of the underlying button.
    EXPECT_EQ(plain, 3);

    button.SetButtonText("Buy");
    EXPECT_TRUE(button.CompareTexts("Buy"));
    EXPECT_FALSE(button.CompareTexts("Sell"));
    button.SetButtonTextVisibilityState(false);
    EXPECT_FALSE(label.Enabled());
    button.ChangeInteractableState(false);
    EXPECT_FALSE(button.IsInteractable());
    // The press is turned down by the button itself, so the plain action does not run and the
    // count below stays at 3.
    EXPECT_FALSE(raw->Press());
    EXPECT_EQ(plain, 3);
}

TEST(HorizontalScrollSnapRulesTest, NearestPageRoundsToOneDecimalThenHalvesToEven) {
    struct Case {
        float value;
        int page;
    };
    // Three pages: the page is round(round(2 x value, 1)), so 0.26 (0.52 -> 0.5) goes to page 0 and 0.74
    // (1.48 -> 1.5) to page 2.
    const Case cases[] = {{0, 0},     {0.25f, 0}, {0.26f, 0}, {0.3f, 1}, {0.5f, 1},
                          {0.72f, 1}, {0.74f, 2}, {0.75f, 2}, {1, 2}};
    World world;
    auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
    HorizontalScrollSnap* snap = nullptr;
    {
        World::CreationBatch batch(world);
        snap = &WidgetBuilders::BuildPagedScrollView(canvas.GetGameObject(), "Pages", {900, 1200}, 3);
    }
    // One frame lets the view set itself up before its page count is read.
    world.Step(0.02f);
    ASSERT_EQ(snap->PagesCount(), 3);
    // The exact halves show the even rule: 0.25 gives 0.5 and goes down to 0, while 0.75 gives 1.5
    // and goes up to 2. At 0.72 the value 1.44 becomes 1.4 first and so stays on page 1.
    for (const Case& c : cases)
        EXPECT_EQ(snap->GetCurrentPage(c.value), c.page) << c.value;

    engine::ui::PointerEventData drag;
    // True means forward. Moving left from x 100 to 60 goes on to the next page, moving right to
    // 140 goes back, and an unchanged x also counts as back.
    drag.pressPosition = {100, 100};
    drag.position = {60, 100};
    EXPECT_TRUE(HorizontalScrollSnap::GetDragDirection(drag));
    drag.position = {140, 100};
    EXPECT_FALSE(HorizontalScrollSnap::GetDragDirection(drag));
    drag.position = {100, 160};
    EXPECT_FALSE(HorizontalScrollSnap::GetDragDirection(drag)) << "a straight vertical drag goes back";
}

// The view is built inside the scene's build function, so snap is set by the time BuildScene
// returns and the scroll rect can be taken from it.
class PagedScrollTest : public testing::ShellTest {
protected:
    void SetUp() override {
        BuildScene([this](World& world) {
            auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
            snap = &WidgetBuilders::BuildPagedScrollView(canvas.GetGameObject(), "Pages", {900, 1400}, 3);
            for (int i = 1; i <= 3; ++i) {
                // The page objects are numbered from 1, whereas CurrentPageID counts from 0.
                auto& page = *world.Find("Canvas/Pages/Viewport/Content/Page" + std::to_string(i));
                // Gives each page something a pointer can land on, for the drags that start on a
                // page.
                page.AddComponent<engine::ui::Image>();
            }
        });
        scroll = snap->GetComponent<engine::ui::ScrollRect>();
    }

    // Three pages lie at 0, 0.5 and 1.
    float Position() const { return scroll->HorizontalNormalizedPosition(); }

    HorizontalScrollSnap* snap = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
};

TEST_F(PagedScrollTest, ButtonsPageThroughAndStopAtTheEnds) {
    EXPECT_TRUE(HasText("Canvas/Pages/PageText", "1/3"));
    EXPECT_FLOAT_EQ(Position(), 0);
    // The two taps follow each other without waiting for the scroll: the second counts on from the
    // page already chosen, not from the position reached so far.
    Tap("Canvas/Pages/NextButton");
    Tap("Canvas/Pages/NextButton");
    EXPECT_TRUE(HasText("Canvas/Pages/PageText", "3/3"));
    StepSeconds(1.1f);
    EXPECT_NEAR(Position(), 1, 1e-4f);
    // Already on the last page, so the tap must neither wrap around to the first nor count past 3.
    Tap("Canvas/Pages/NextButton");
    EXPECT_TRUE(HasText("Canvas/Pages/PageText", "3/3"));
    Tap("Canvas/Pages/PrevButton");
    StepSeconds(0.5f);
    // Halfway through the one-second move from 1 to 0.5 the view has not arrived yet; the next 0.6
    // s complete it.
    EXPECT_GT(Position(), 0.5f) << "the move to a page takes a second";
    StepSeconds(0.6f);
    EXPECT_NEAR(Position(), 0.5f, 1e-4f);
    EXPECT_TRUE(HasText("Canvas/Pages/PageText", "2/3"));
}

TEST_F(PagedScrollTest, ADragGoesOnePageInItsDirection) {
    // 200 is less than a quarter of the 900-wide view, so the nearest page would still be the
    // first. The direction of the drag decides, not its length.
    DragBy("Canvas/Pages/Viewport/Content/Page1", {-200, 0});
    StepSeconds(1.1f);
    EXPECT_EQ(snap->CurrentPageID(), 1);
    EXPECT_NEAR(Position(), 0.5f, 1e-4f);
    // The slight vertical drift does not matter: the pointer went right, so the view goes back a
    // page.
    DragBy("Canvas/Pages/Viewport/Content/Page2", {150, 30});
    StepSeconds(1.1f);
    EXPECT_EQ(snap->CurrentPageID(), 0);
    EXPECT_NEAR(Position(), 0, 1e-4f);
    DragBy("Canvas/Pages/Viewport/Content/Page1", {150, 0});
    StepSeconds(1.1f);
    EXPECT_EQ(snap->CurrentPageID(), 0) << "nothing before the first page";
}

TEST_F(PagedScrollTest, DraggingTheScrollbarSnapsToTheNearestPage) {
    // From the handle (one page wide, at the left end) most of the way to the right.
    DragBy("Canvas/Pages/Scrollbar/SlidingArea/Handle", {480, 0});
    StepSeconds(1.1f);
    // Moves two pages at once, and to the right means forward here. A drag on the page itself
    // would go by its direction and change one page at most.
    EXPECT_EQ(snap->CurrentPageID(), 2);
    EXPECT_TRUE(HasText("Canvas/Pages/PageText", "3/3"));
    EXPECT_NEAR(Position(), 1, 1e-4f);
}

} // namespace
} // namespace game
