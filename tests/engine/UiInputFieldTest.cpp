/*
 * Tests the text input field by feeding it the events a keyboard or pointer would cause and
 * reading back text, caret, selection, scroll offset and notifications. The fixture wires a field
 * to a text label and a placeholder and logs its three events in one list, so their relative order
 * can be checked. Typing needs a focused, interactable field, which is why most tests activate it
 * first. A separate test builds a viewport around the text to follow horizontal scrolling.
 */
#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Kind = TextInputEvent::Kind;

struct UiFieldFixture : ::testing::Test {
    World world;
    GameObject& object = world.CreateObject("Nickname");
    InputField& field = object.AddComponent<InputField>();
    Label& text = world.CreateObject("Text", &object).AddComponent<Label>();
    Label& placeholder = world.CreateObject("Placeholder", &object).AddComponent<Label>("Enter nickname...");
    std::vector<std::string> log;
    // Declared after the log so that the subscriptions are released before the vector their
    // callbacks append to.
    SubscriptionBag subs;

    UiFieldFixture() {
        field.SetTextComponent(&text);
        field.SetPlaceholder(&placeholder);
        subs +=
            field.OnValueChanged.Subscribe([this](const std::string& s) { log.push_back("change:" + s); });
        subs += field.OnEndEdit.Subscribe([this](const std::string& s) { log.push_back("end:" + s); });
        subs += field.OnSubmit.Subscribe([this](const std::string& s) { log.push_back("submit:" + s); });
    }
    void Type(const std::string& s) { field.OnTextInput(TextInputEvent::Insert(s)); }
    void Key(Kind kind, bool shift = false) { field.OnTextInput(TextInputEvent::Of(kind, shift)); }
};

} // namespace

TEST_F(UiFieldFixture, EditingSequences) {
    struct Step {
        Kind kind;
        std::string text;
        bool shift;
    };
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
        std::string expected;
        // Counted in characters, not bytes.
        int caret;
    };
    // In the second case the caret starts at 4 and two Lefts bring it to 2; Backspace removes "b"
    // and moves it to 1, then Delete removes "c" without moving it, leaving "ad". In the last case
    // \xC3 is a lead byte with no continuation after it and \xFF never occurs in UTF-8, so only
    // "a(b" remains.
    const Case cases[] = {
        {"typing appends", "", {{Kind::InsertText, "Mar", false}, {Kind::InsertText, "k", false}}, "Mark", 4},
        {"backspace and delete around the caret",
         "abcd",
         {{Kind::Left, "", false},
          {Kind::Left, "", false},
          {Kind::Backspace, "", false},
          {Kind::Delete, "", false}},
         "ad",
         1},
        {"home inserts at the start",
         "bc",
         {{Kind::Home, "", false}, {Kind::InsertText, "a", false}},
         "abc",
         1},
        {"edges are no-ops",
         "ab",
         {{Kind::Delete, "", false},
          {Kind::Home, "", false},
          {Kind::Backspace, "", false},
          {Kind::Left, "", false}},
         "ab",
         0},
        {"a shift selection is replaced by typing",
         "hello",
         {{Kind::Left, "", true}, {Kind::Left, "", true}, {Kind::InsertText, "p!", false}},
         "help!",
         5},
        {"a selection goes with one backspace",
         "hello",
         {{Kind::Home, "", true}, {Kind::Backspace, "", false}},
         "",
         0},
        {"an arrow collapses the selection to its side",
         "hello",
         {{Kind::Home, "", true}, {Kind::Right, "", false}, {Kind::InsertText, "_", false}},
         "hello_",
         6},
        {"characters, not bytes",
         "\xC3\xA9t\xC3\xA9", // "été"
         {{Kind::Backspace, "", false}, {Kind::Left, "", false}, {Kind::Backspace, "", false}},
         "t",
         0},
        {"control characters are dropped", "", {{Kind::InsertText, "a\tb\nc\x7f", false}}, "abc", 3},
        {"broken UTF-8 bytes are dropped", "", {{Kind::InsertText, "a\xC3(b\xFF", false}}, "a(b", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field serves all cases, so the start text is set without an event. Activation must
        // then put the caret at the end, since the steps count from there.
        field.SetTextWithoutNotify(c.start);
        field.ActivateInputField();
        for (const Step& s : c.steps) {
            if (s.kind == Kind::InsertText)
                Type(s.text);
            else
                Key(s.kind, s.shift);
        }
        EXPECT_EQ(field.Text(), c.expected);
        EXPECT_EQ(field.CaretPosition(), c.caret);
        EXPECT_EQ(text.Text(), c.expected);
        // Ends the edit so that the next case gets a fresh activation, with caret and selection
        // reset.
        field.DeactivateInputField();
    }
}

TEST_F(UiFieldFixture, LimitAndContentType) {
    field.SetCharacterLimit(5);
    field.ActivateInputField();
    Type("abcdefg");
    EXPECT_EQ(field.Text(), "abcde");
    Key(Kind::Home);
    Type("Z"); // full: nothing goes in
    EXPECT_EQ(field.Text(), "abcde");
    // Five characters minus the two selected leave room for two, so the third "é" is dropped and
    // the caret ends at 1 + 2 = 3.
    field.SetSelection(1, 3); // "bc" selected: two characters of room
    Type("\xC3\xA9\xC3\xA9\xC3\xA9");
    // The literal is split because "d" and "e" are hex digits and would otherwise be taken into
    // the \xA9 escape.
    EXPECT_EQ(field.Text(), "a\xC3\xA9\xC3\xA9"
                            "de");
    EXPECT_EQ(field.CaretPosition(), 3);

    // 0 lifts the limit: the text below grows to seven characters.
    field.SetCharacterLimit(0);
    field.SetContentType(InputField::ContentType::Alphanumeric); // re-filters the text
    // Alphanumeric admits ASCII letters and digits only, so both "é" go.
    EXPECT_EQ(field.Text(), "ade");
    // The filter shortened the text, so the caret is set to its new end explicitly.
    field.SetCaretPosition(3);
    Type("x y_Z9!");
    // The space, the underscore and the exclamation mark are filtered out one by one; the rest of
    // the insertion is kept.
    EXPECT_EQ(field.Text(), "adexyZ9");
    EXPECT_THROW(field.SetCharacterLimit(-1), std::invalid_argument);

    field.SetText("long nickname");
    // A lower limit cuts the text already in the field, not just later typing.
    field.SetCharacterLimit(4);
    EXPECT_EQ(field.Text(), "long");
}

TEST_F(UiFieldFixture, FocusSubmitAndEvents) {
    Type("ignored"); // not focused
    EXPECT_EQ(field.Text(), "");
    EXPECT_TRUE(placeholder.Enabled());

    PointerEventData press;
    field.OnPointerDown(press);
    EXPECT_TRUE(field.IsFocused());
    Type("Ann");
    EXPECT_FALSE(placeholder.Enabled());
    // FromKey returns an optional that is empty for keys without an editing meaning, such as Tab
    // below; Return has one, so it can be dereferenced.
    field.OnTextInput(*TextInputEvent::FromKey(KeyCode::Return));
    EXPECT_FALSE(field.IsFocused());
    // Submitting also ends the edit, in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"change:Ann", "submit:Ann", "end:Ann"}));

    log.clear();
    field.OnSelect();
    field.OnTextInput(*TextInputEvent::FromKey(KeyCode::Backspace));
    field.OnDeselect();
    field.OnDeselect(); // once only
    // Leaving the field ends the edit without a submit, and the second OnDeselect finds no edit to
    // end.
    EXPECT_EQ(log, (std::vector<std::string>{"change:An", "end:An"}));

    log.clear();
    field.SetText(""); // clearing the field
    EXPECT_TRUE(placeholder.Enabled());
    field.SetText("");
    // SetText notifies only when the text really changes, so the second call adds nothing. No
    // "end:" appears either, as the field has no focus.
    EXPECT_EQ(log, (std::vector<std::string>{"change:"}));
    EXPECT_FALSE(TextInputEvent::FromKey(KeyCode::Tab).has_value());
}

TEST_F(UiFieldFixture, LockedFieldTakesNoInputAndDisablingEndsTheEdit) {
    auto& group = object.AddComponent<ControlGroup>();
    group.SetInteractable(false);
    // Activation is refused while the group is locked, so no edit begins.
    field.ActivateInputField();
    EXPECT_FALSE(field.IsFocused());
    group.SetInteractable(true);
    field.ActivateInputField();
    Type("ab");
    group.SetInteractable(false); // locked while waiting for the backend
    Type("c");
    EXPECT_EQ(field.Text(), "ab");
    // Locking in mid-edit blocks typing but keeps the edit open: it goes on here without a new
    // activation, and disabling the object below still reports its end.
    group.SetInteractable(true);
    field.SelectAll();
    EXPECT_EQ(field.SelectedText(), "ab");
    log.clear();
    object.SetActive(false);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"end:ab"}));
}

// A name longer than its field: the text slides so the caret always stands inside the viewport, no
// further than needed, and the viewport clips the rest.
TEST(UiFieldScroll, TheCaretStaysInsideTheViewport) {
    World world;
    GameObject& object = world.CreateObject("Nickname");
    auto& field = object.AddComponent<InputField>();
    GameObject& area = world.CreateObject("TextArea", &object);
    auto& viewport = RectTransform::Ensure(area);
    // Ten characters of the size estimate wide (22 units each at size 40).
    const float charWidth = Label::ESTIMATED_CHAR_WIDTH * 40;
    viewport.SetSizeDelta({10 * charWidth, 60});
    Label& text = world.CreateObject("Text", &area).AddComponent<Label>();
    text.SetFontSize(40);
    // Wrapping would break a long name into rows instead of letting it run past the edge.
    text.SetWrap(false);
    field.SetTextComponent(&text);
    field.SetTextViewport(&viewport);
    // The test adds no mask itself; setting the viewport has to do that.
    EXPECT_TRUE(area.GetComponent<RectMask>()) << "the viewport clips the text";
    field.ActivateInputField();

    struct Step {
        const char* what;
        TextInputEvent event;
        float scroll; // in characters; -1: anything that keeps the caret in view
        bool keeps;   // the text stays where it was
    };
    // The viewport is 220 units wide. "Anna" takes 88 and fits; 19 more characters make 23, or 506
    // units, so the text must slide. After End, one Left puts the caret at 22 * 22 = 484, still
    // inside the view, so the offset must not change.
    const Step steps[] = {
        {"a short name does not move", TextInputEvent::Insert("Anna"), 0, true},
        {"typing past the edge slides the text", TextInputEvent::Insert("KareninaTheSecondOf"), -1, false},
        {"home shows the beginning", TextInputEvent::Of(TextInputEvent::Kind::Home), 0, false},
        {"moving inside the view", TextInputEvent::Of(TextInputEvent::Kind::Right), 0, true},
        {"end shows the end again", TextInputEvent::Of(TextInputEvent::Kind::End), -1, false},
        {"left inside the view", TextInputEvent::Of(TextInputEvent::Kind::Left), -1, true},
    };
    float previous = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        field.OnTextInput(step.event);
        const float caretX = static_cast<float>(field.CaretPosition()) * charWidth;
        // Caret position as seen from the left edge of the viewport; it has to lie between 0 and
        // 220.
        const float shown = caretX - field.ScrollOffset();
        EXPECT_GE(shown, 0);
        EXPECT_LE(shown, 10 * charWidth);
        if (step.scroll >= 0) {
            EXPECT_FLOAT_EQ(field.ScrollOffset(), step.scroll * charWidth);
        }
        if (step.keeps) {
            EXPECT_FLOAT_EQ(field.ScrollOffset(), previous);
        }
        // Scrolling is done by moving the label: an offset to the right shows up as a negative x.
        EXPECT_FLOAT_EQ(RectTransform::Ensure(text.GetGameObject()).AnchoredPosition().x,
                        -field.ScrollOffset());
        previous = field.ScrollOffset();
    }
    // The end of a 23-character name: the caret just inside the right edge.
    EXPECT_NEAR(field.ScrollOffset(), 23 * charWidth - 10 * charWidth, 10.0f);

    // Shorter again: nothing is left hidden on the left.
    field.SetText("Ann");
    // Three characters take 66 units, so the whole name fits and the offset must return to 0.
    EXPECT_FLOAT_EQ(field.ScrollOffset(), 0);
}

// The field follows its frame hooks like every control: a locked window greys its plate.
TEST_F(UiFieldFixture, ALockedFieldShowsTheDisabledTint) {
    auto& plate = object.AddComponent<Image>();
    field.SetTargetGraphic(&plate);
    auto& group = object.AddComponent<ControlGroup>();
    // The tint follows on a world step, so each check needs one first. The normal tint is checked
    // beforehand to show that the lock causes the change.
    world.Step(1.0f / 60);
    EXPECT_EQ(plate.Tint(), field.Colors().normal);
    group.SetInteractable(false);
    world.Step(1.0f / 60);
    EXPECT_EQ(plate.Tint(), field.Colors().disabled);
}
