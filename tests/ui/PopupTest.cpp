/*
 * Drives the shell's popups on the headless harness: messages go in through ShowPopup, touches go
 * in as input, and the checks read labels, visibility, queue counts and what the message callbacks
 * recorded. PopupTest builds the canvas with both popups before each test and keeps pointers to
 * them, while the path constants lead to the same objects by name. Opening and closing take
 * frames, so the tests alternate an action with Settle or with a shorter, deliberate wait. The
 * message tests need no world, and one test assembles a popup by hand instead of using the
 * builders.
 */
#include "engine/ui/ControlGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Message.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/YesNoPopupWindow.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Adds nothing of its own: the queue, the fades and the button wiring tested through it come from
// PopupWindow. A separate type keeps it apart from the two popups the fixture builds.
class CodedPopup : public PopupWindow<CodedPopup> {};

namespace {

using engine::World;

TEST(MessageTest, DefaultsOfATitleAndBodyMessage) {
    const Message m("Title", "Body");
    EXPECT_EQ(m.MessageTitle(), "Title");
    EXPECT_EQ(m.MessageBody(), "Body");
    EXPECT_EQ(m.ConfirmButtonText(), "OK");
    EXPECT_EQ(m.DeclineButtonText(), "Cancel");
    // No action was given, so both test false; that is how a holder can tell there is nothing to
    // call.
    EXPECT_FALSE(m.OnPopupConfirmAction());
    EXPECT_FALSE(m.OnPopupDeclineAction());
    EXPECT_EQ(m.MessageID(), "");
}

TEST(MessageTest, AddConfirmationActionRunsTheExistingActionFirst) {
    std::string trace;
    struct Case {
        bool first, second;
        std::string expected;
    };
    // Two actions join in order and give "ab". If either side is null, the other must survive
    // alone: a null first yields "b", a null second leaves "a".
    for (const Case& c : {Case{true, true, "ab"}, Case{false, true, "b"}, Case{true, false, "a"}}) {
        trace.clear();
        // The explicit Action gives the conditional operator a common type; a bare lambda and
        // nullptr have none.
        Message m("", "", "OK", c.first ? Message::Action([&] { trace += "a"; }) : nullptr);
        m.AddConfirmationAction(c.second ? Message::Action([&] { trace += "b"; }) : nullptr);
        // Fatal on purpose: the next line calls the action, which must not happen if it is empty.
        ASSERT_TRUE(m.OnPopupConfirmAction());
        m.OnPopupConfirmAction()();
        EXPECT_EQ(trace, c.expected);
    }
}

// Scene paths start at the canvas; Path appends the child's part to them.
constexpr const char* OK = "PopupsCanvas/OKPopupWindow";
constexpr const char* YES_NO = "PopupsCanvas/YesNoPopupWindow";

class PopupTest : public testing::ShellTest {
protected:
    // The popups are looked up only after the scene is built and a frame has passed. A fatal
    // failure here keeps the test body from running, so the tests use both pointers without
    // checking them again.
    void SetUp() override {
        BuildScene([](World& world) {
            auto& canvas = PopupBuilders::BuildPopupsCanvas(world);
            PopupBuilders::BuildOKPopup(canvas);
            PopupBuilders::BuildYesNoPopup(canvas);
        });
        StepFrames(1); // the canvas shows its popups for a frame, then hides them
        ok = OKPopupWindow::Instance();
        yesNo = YesNoPopupWindow::Instance();
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(yesNo, nullptr);
        ASSERT_FALSE(ok->GetGameObject().ActiveSelf());
    }

    // One operand has to be a std::string first, because two C strings cannot be joined with +.
    std::string Path(const char* popup, const std::string& rest) { return std::string(popup) + "/" + rest; }
    // The tests rely on 0.6 s covering a whole fade, either way, including the moment a closed
    // popup's object is switched off. A longer fade in the popups would need a longer wait here.
    void Settle() { StepSeconds(0.6f); }

    OKPopupWindow* ok = nullptr;
    YesNoPopupWindow* yesNo = nullptr;
};

TEST_F(PopupTest, QueuedMessagesFollowOneAnotherInOrder) {
    std::vector<std::string> confirmed;
    // Each callback captures its body by value, because it runs long after this loop's variable is
    // gone.
    for (std::string body : {"first", "second", "third"})
        ok->ShowPopup(Message("Note", body, "Got it", [&confirmed, body] { confirmed.push_back(body); }));
    // The message on display is not counted, so three calls leave two waiting.
    EXPECT_EQ(ok->QueuedMessagesCount(), 2u);
    Settle();
    for (std::string body : {"first", "second", "third"}) {
        ASSERT_TRUE(Visible(Path(OK, "Panel/Body")));
        EXPECT_TRUE(HasText(Path(OK, "Panel/Body"), body));
        EXPECT_TRUE(HasText(Path(OK, "Panel/Title"), "Note"));
        EXPECT_TRUE(HasText(Path(OK, "Panel/ConfirmButton/Label"), "Got it"));
        Tap(Path(OK, "Panel/ConfirmButton"));
        // Leaves time for the next message to come up or, after the third, for the popup to close
        // and switch off.
        Settle();
    }
    EXPECT_EQ(confirmed, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(ok->IsOpen());
    EXPECT_FALSE(ok->GetGameObject().ActiveSelf());
}

TEST_F(PopupTest, TheNextMessageReplacesTheOldOneWithoutAVisibleClose) {
    ok->ShowPopup(Message("", "one"));
    ok->ShowPopup(Message("", "two"));
    Settle();
    Tap(Path(OK, "Panel/ConfirmButton"));
    // Checked after each frame rather than once at the end: a close followed by a reopening would
    // leave the same final state and go unnoticed.
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        ASSERT_TRUE(ok->GetGameObject().ActiveSelf());
        ASSERT_TRUE(ok->IsOpen());
    }
    EXPECT_TRUE(HasText(Path(OK, "Panel/Body"), "two"));
    EXPECT_TRUE(ok->IsVisible());
}

TEST_F(PopupTest, ASecondTapWhileClosingDoesNotConfirmTwice) {
    // A player taps the same button twice in quick succession: the second tap lands on it while the
    // popup fades out, where it must reach nothing.
    struct Case {
        const char* popup;
        const char* button;
    };
    for (const Case& c : {Case{OK, "Panel/ConfirmButton"}, Case{YES_NO, "Panel/ConfirmButton"},
                          Case{YES_NO, "Panel/DeclineButton"}}) {
        SCOPED_TRACE(Path(c.popup, c.button));
        std::vector<std::string> trace;
        const Message message(
            "", "once", "Yes", [&] { trace.push_back("yes"); }, "No", [&] { trace.push_back("no"); });
        // The string_view makes this a comparison of characters; two plain pointers would be
        // compared by address.
        if (std::string_view(c.popup) == OK)
            ok->ShowPopup(message);
        else
            yesNo->ShowPopup(message);
        Settle();
        const std::string button = Path(c.popup, c.button);
        // Taken while the popup is open and at rest, so the later touches land on the same spot
        // whatever state the button is in by then.
        const engine::Vec2 where = Driver().ScreenPointOf(Find(button));
        Tap(button);
        ASSERT_EQ(trace.size(), 1u);
        // The extra touches come at two moments, right after the first tap and again two frames
        // later, so both the start of the fade and a point within it are covered.
        TapScreen(where);
        StepFrames(2);
        TapScreen(where);
        Settle();
        EXPECT_EQ(trace.size(), 1u) << "the action ran again";
        EXPECT_FALSE(Find(c.popup).ActiveSelf());
    }
}

TEST_F(PopupTest, AMessageSentWhileThePopupIsClosingIsShownAtOnce) {
    int closedEvents = 0;
    auto sub = ok->OnScreenClosed.Subscribe([&] { ++closedEvents; });
    ok->ShowPopup(Message("", "first"));
    Settle();
    Tap(Path(OK, "Panel/ConfirmButton"));
    // Short enough to land inside the fade-out. IsOpen is already false here, so it follows the
    // start of the close and not its end.
    StepSeconds(0.2f);
    ASSERT_FALSE(ok->IsOpen());
    ok->ShowPopup(Message("Late", "second", "Fine"));
    EXPECT_TRUE(ok->IsOpen());
    EXPECT_EQ(ok->QueuedMessagesCount(), 0u) << "shown, not queued";
    EXPECT_TRUE(HasText(Path(OK, "Panel/Body"), "second"));
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        ASSERT_TRUE(ok->GetGameObject().ActiveSelf()) << "the stopped fade-out never turns it off";
    }
    EXPECT_TRUE(ok->IsVisible());
    // The close was cut short by the new message, so its closed event is not raised.
    EXPECT_EQ(closedEvents, 0);
    EXPECT_TRUE(HasText(Path(OK, "Panel/ConfirmButton/Label"), "Fine"));
}

TEST_F(PopupTest, AnActionThatShowsAnotherMessageOnTheSamePopupIsFollowedAtOnce) {
    std::vector<std::string> trace;
    // The action calls ShowPopup on the popup that is just being confirmed. The new message must
    // be taken up, not lost when the close that the tap started goes on.
    ok->ShowPopup(Message("", "question", "OK", [&] {
        trace.push_back("first");
        ok->ShowPopup(Message("Again", "follow-up", "Close", [&] { trace.push_back("second"); }));
    }));
    Settle();
    Tap(Path(OK, "Panel/ConfirmButton"));
    // A single frame is enough, since the follow-up does not wait for a fade-out to finish.
    StepFrames(1);
    EXPECT_TRUE(ok->IsOpen());
    EXPECT_TRUE(HasText(Path(OK, "Panel/Body"), "follow-up"));
    EXPECT_TRUE(HasText(Path(OK, "Panel/Title"), "Again"));
    EXPECT_TRUE(HasText(Path(OK, "Panel/ConfirmButton/Label"), "Close"));
    Settle();
    Tap(Path(OK, "Panel/ConfirmButton"));
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

// Touching the backdrop counts as pressing the only button here; on the yes/no popup the same
// touch runs neither action.
TEST_F(PopupTest, TouchingOutsideAnOKPopupConfirmsItOnce) {
    int confirmed = 0;
    ok->ShowPopup(Message("Reward!", "You received 50!", "Close", [&] { ++confirmed; }));
    Settle();
    TapScreen({20, 1900}); // the backdrop, outside the panel
    Settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(ok->GetGameObject().ActiveSelf());
}

TEST_F(PopupTest, YesNoRunsTheChosenActionAndTouchingOutsideRunsNeither) {
    std::vector<std::string> trace;
    // Asks the same question afresh each time, so the three rounds differ only in how they are
    // answered.
    auto ask = [&] {
        yesNo->ShowPopup(Message(
            "Rate Us!", "Do you like our game?", "Yes", [&] { trace.push_back("yes"); }, "No",
            [&] { trace.push_back("no"); }));
    };
    ask();
    Settle();
    EXPECT_TRUE(HasText(Path(YES_NO, "Panel/ConfirmButton/Label"), "Yes"));
    EXPECT_TRUE(HasText(Path(YES_NO, "Panel/DeclineButton/Label"), "No"));
    Tap(Path(YES_NO, "Panel/DeclineButton"));
    Settle();
    ask();
    Settle();
    Tap(Path(YES_NO, "Panel/ConfirmButton"));
    Settle();
    ask();
    Settle();
    TapScreen({20, 1900});
    Settle();
    // Three questions leave two entries, because the third was dismissed from the backdrop.
    EXPECT_EQ(trace, (std::vector<std::string>{"no", "yes"}));
    EXPECT_FALSE(yesNo->IsOpen());
}

TEST_F(PopupTest, EachPopupHasItsOwnQueueAndTheLastShownIsOnTop) {
    ok->ShowPopup(Message("", "ok"));
    yesNo->ShowPopup(Message("", "yes or no"));
    // With a queue shared between the popups, the second message would be waiting behind the
    // first.
    EXPECT_EQ(ok->QueuedMessagesCount(), 0u);
    EXPECT_EQ(yesNo->QueuedMessagesCount(), 0u);
    Settle();
    EXPECT_TRUE(ok->IsVisible());
    EXPECT_TRUE(yesNo->IsVisible());
    EXPECT_TRUE(Tappable(Path(YES_NO, "Panel/ConfirmButton")));
    // Still visible, yet out of reach: the yes/no popup was shown later and lies over it.
    EXPECT_TRUE(IsCovered(Path(OK, "Panel/ConfirmButton")));
    // Drawn order follows the last ShowPopup.
    ok->CloseWindow();
    ok->ShowPopup(Message("", "ok again"));
    Settle();
    EXPECT_TRUE(Tappable(Path(OK, "Panel/ConfirmButton")));
}

TEST_F(PopupTest, ConstructWiresAPopupBuiltFromCodeOnce) {
    auto& canvas = Find("PopupsCanvas");
    auto& object = GetWorld().CreateObject("Coded", &canvas);
    engine::ui::RectTransform::Ensure(object).Stretch();
    object.AddComponent<engine::ui::ControlGroup>();
    auto& confirm = WidgetBuilders::BuildTextButton(object, "Confirm", "", {300, 120});
    auto& body = WidgetBuilders::BuildLabel(object, "Body", "", 40, {600, 100}, {0, 300});
    auto& popup = object.AddComponent<CodedPopup>();
    // The null stands for the title label, so a message that has a title must still be shown
    // without one. The last argument is the fade time in seconds.
    popup.Construct(nullptr, &body, &confirm, 0.2f);
    EXPECT_FALSE(popup.IsOpen());
    std::vector<std::string> confirmed;
    popup.ShowPopup(Message("no title label", "coded", "Done", [&] { confirmed.push_back("coded"); }));
    popup.ShowPopup(Message("", "queued", "OK", [&] { confirmed.push_back("queued"); }));
    StepSeconds(0.3f); // its Start wires the buttons again: that must not add a second confirm
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_TRUE(HasText("PopupsCanvas/Coded/Body", "coded"));
    EXPECT_TRUE(HasText("PopupsCanvas/Coded/Confirm/Label", "Done"));
    Tap("PopupsCanvas/Coded/Confirm");
    EXPECT_EQ(confirmed, std::vector<std::string>{"coded"}) << "one tap confirms one message";
    EXPECT_TRUE(HasText("PopupsCanvas/Coded/Body", "queued"));
    StepSeconds(0.3f);
    Tap("PopupsCanvas/Coded/Confirm");
    // The 0.2 s fade plus two frames of margin. The wait is kept this tight so that a longer fade
    // than the one asked for fails the test.
    StepSeconds(0.2f + 2 * FrameSeconds());
    EXPECT_FALSE(object.ActiveSelf()) << "closed over the fade time given to Construct";
}

} // namespace
} // namespace game
