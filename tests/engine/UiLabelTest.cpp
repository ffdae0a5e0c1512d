#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;
using namespace engine::ui;

namespace {

const Color BASE{0.2f, 0.4f, 0.6f, 1};
const Color RED{1, 0, 0, 1};
const Color YELLOW{1, 1, 0, 1};

TextRun T(std::string text, Color c = BASE) {
    return TextRun{std::move(text), c, {}, false};
}
TextRun S(std::string sprite, Color c = BASE) {
    return TextRun{{}, c, std::move(sprite), false};
}
TextRun NL(Color c = BASE) {
    return TextRun{{}, c, {}, true};
}

} // namespace

TEST(UiRichText, MarkupTable) {
    struct Case {
        const char* input;
        std::vector<TextRun> runs;
        const char* visible;
    };
    const Case cases[] = {
        {"plain", {T("plain")}, "plain"},
        {"", {}, ""},
        // The game's own forms: quoted and unquoted colour names, sprite tags, line breaks.
        {"Mark's <color=\"yellow\">Turn</color>!", {T("Mark's "), T("Turn", YELLOW), T("!")}, "Mark's Turn!"},
        {"Wins (against <color=red>Easy Bot</color>):",
         {T("Wins (against "), T("Easy Bot", RED), T("):")},
         "Wins (against Easy Bot):"},
        {"150 <sprite name=\"Crystals\">", {T("150 "), S("Crystals")}, "150 [Crystals]"},
        {"<sprite name=RankingPoints> 12", {S("RankingPoints"), T(" 12")}, "[RankingPoints] 12"},
        {"Level\n3", {T("Level"), NL(), T("3")}, "Level\n3"},
        {"a<br>b<BR/>c", {T("a"), NL(), T("b"), NL(), T("c")}, "a\nb\nc"},
        {"x\r\ny", {T("x"), NL(), T("y")}, "x\ny"},
        // Hex colours and case-insensitive names and tags.
        {"<color=#00FF0080>half</color>", {T("half", Color::FromRGBA8(0, 255, 0, 128))}, "half"},
        {"<COLOR=Red>r</Color>", {T("r", RED)}, "r"},
        // Nested spans return to the enclosing colour; icons and breaks take the current colour.
        {"<color=red>a<color=yellow>b<sprite name=X></color>c\n</color>d",
         {T("a", RED), T("b", YELLOW), S("X", YELLOW), T("c", RED), NL(RED), T("d")},
         "ab[X]c\nd"},
        // An unclosed span runs to the end.
        {"<color=red>open", {T("open", RED)}, "open"},
        // Unknown or unreadable tags stay literal text.
        {"<b>bold</b>", {T("<b>bold</b>")}, "<b>bold</b>"},
        {"<color=chartreuse>x</color>", {T("<color=chartreuse>x</color>")}, "<color=chartreuse>x</color>"},
        {"<color=\"red>x", {T("<color=\"red>x")}, "<color=\"red>x"},
        {"<color=#12345>x", {T("<color=#12345>x")}, "<color=#12345>x"},
        {"</color>stray", {T("</color>stray")}, "</color>stray"},
        {"<sprite>", {T("<sprite>")}, "<sprite>"},
        {"<sprite name=\"\">", {T("<sprite name=\"\">")}, "<sprite name=\"\">"},
        {"<spritename=X>", {T("<spritename=X>")}, "<spritename=X>"},
        // Lone angle brackets are text; a '<' before the next '<' does not start a tag.
        {"1 < 2 <color=red>yes</color>", {T("1 < 2 "), T("yes", RED)}, "1 < 2 yes"},
        {"a > b <", {T("a > b <")}, "a > b <"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto runs = RichText::Parse(c.input, BASE);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(RichText::VisibleText(runs), c.visible);
    }
}

TEST(UiRichText, SpanAlphaFollowsTheBaseAndMarkupCanBeOff) {
    const auto faded = RichText::Parse("<color=red>x</color>", BASE.WithAlpha(0.5f));
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_EQ(faded[0].color, RED.WithAlpha(0.5f));

    const auto plain = RichText::Parse("<color=red>x</color>\ny", BASE, false);
    EXPECT_EQ(plain, (std::vector<TextRun>{T("<color=red>x</color>"), NL(), T("y")}));

    EXPECT_EQ(RichText::NamedColor("GREY"), RichText::NamedColor("gray"));
    EXPECT_FALSE(RichText::NamedColor("").has_value());
    EXPECT_FALSE(RichText::HexColor("#GG0000").has_value());
}

TEST(UiLabel, ParsedTextRunsAndEstimatedSize) {
    World world;
    auto& label = world.CreateObject("Label").AddComponent<Label>("Level\n<color=red>12</color>");
    label.SetColor(BASE);
    EXPECT_EQ(label.GetParsedText(), "Level\n12");
    ASSERT_EQ(label.Runs().size(), 3u);
    EXPECT_EQ(label.Runs()[2].color, RED);

    label.SetFontSize(100);
    // Two lines; the widest has five characters.
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 5 * 100 * Label::ESTIMATED_CHAR_WIDTH);
    label.GetRectTransform().SetSizeDelta({1000, 100});
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2 * 100 * Label::LINE_HEIGHT);
    // Wrapped into a narrow box, the first line needs two rows.
    label.GetRectTransform().SetSizeDelta({200, 100});
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 3 * 100 * Label::LINE_HEIGHT);
    label.SetWrap(false);
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2 * 100 * Label::LINE_HEIGHT);

    // UTF-8 counts characters, not bytes.
    label.SetText("\xC3\xA9t\xC3\xA9"); // "été"
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 3 * 100 * Label::ESTIMATED_CHAR_WIDTH);
}

TEST(UiLabel, BestFitPicksTheLargestSizeThatFitsAndMeasurerCanBeReplaced) {
    World world;
    auto& label = world.CreateObject("Label").AddComponent<Label>("abcdefghij"); // 10 characters
    label.GetRectTransform().SetSizeDelta({300, 200});
    label.SetWrap(false);
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 40); // best fit off: the font size
    label.SetBestFit(true, 12, 80);
    // 10 x 0.55 x size <= 300  ->  size <= 54.5
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 54);
    label.GetRectTransform().SetSizeDelta({30, 200});
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 12); // nothing fits: the minimum
    EXPECT_THROW(label.SetBestFit(true, 20, 10), std::invalid_argument);
    EXPECT_THROW(label.SetFontSize(0), std::invalid_argument);

    EXPECT_FLOAT_EQ(label.Measure(50).x, 10 * 50 * Label::ESTIMATED_CHAR_WIDTH);
    Label::SetMeasurer([](const Label&, float size, float) { return Vec2{size, size}; });
    EXPECT_FLOAT_EQ(label.Measure(50).x, 50); // a new measurer is never answered from the old one's cache
    label.GetRectTransform().SetSizeDelta({70, 70});
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 70);
    Label::SetMeasurer({});
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 12);
}
