// Text: layout (wrapping, line breaks, alignment, best fit, inline sprites), drawn labels and their cache.
#include "RenderFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMeasurer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HostileNames.h"

using namespace engine;
using namespace engine::render;
using namespace engine::render::testing;

namespace {

// One run without a colour of its own (nullopt) and without an inline sprite (the empty third
// field).
std::vector<TextRun> Plain(std::string text) {
    return {{std::move(text), std::nullopt, {}}};
}

// Lays out runs with inline sprite names looked up in the CurrencyAtlas sheet. The box and the
// style's sizes are in pixels, with no canvas scale between them.
TextLayoutResult Lay(const std::vector<TextRun>& runs, Vec2 box, TextStyle style = {}) {
    return TextLayout::Layout(runs, style, box, [](const std::string& name) -> std::shared_ptr<const Sprite> {
        return SpriteLibrary::LoadFromSheet("CurrencyAtlas", name);
    });
}

// Joins a line's items into one string for comparison. A sprite shows as its name in brackets, so
// "7" followed by the crystal icon reads "7[Crystals]".
std::string LineText(const TextLine& line) {
    std::string out;
    for (const auto& item : line.items)
        out += item.sprite ? "[" + item.sprite->Name() + "]" : item.text;
    return out;
}

} // namespace

// Skips its tests where no regular sans font is found, because the widths and line counts they
// check need real glyphs. A skip in SetUp keeps the test body from running.
class TextLayoutTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (FontLibrary::FontFile(FontStyle::Regular).empty())
            GTEST_SKIP() << "no sans font installed";
    }
};

TEST_F(TextLayoutTest, FontsComeFromFontconfig) {
    // These names tie the test to a machine whose default sans font is DejaVu Sans.
    EXPECT_NE(FontLibrary::FontFile(FontStyle::Regular).filename().string().find("DejaVuSans"),
              std::string::npos);
    EXPECT_NE(FontLibrary::FontFile(FontStyle::Bold).filename().string().find("Bold"), std::string::npos);
    // Pointer equality: a second request for the same style and size returns the font already
    // open.
    EXPECT_EQ(FontLibrary::Get(FontStyle::Bold, 30), FontLibrary::Get(FontStyle::Bold, 30));
    EXPECT_NE(FontLibrary::Get(FontStyle::Regular, 30), nullptr);
}

TEST_F(TextLayoutTest, WrapsAtWordsAndBreaksLines) {
    const auto text = Plain("the quick brown fox jumps over the lazy dog");
    TextStyle style;
    style.fontSize = 40;
    const auto wrapped = Lay(text, {300, 1000}, style);
    ASSERT_GE(wrapped.lines.size(), 3u);
    EXPECT_TRUE(wrapped.fits);
    std::string joined;
    for (const auto& line : wrapped.lines) {
        // Holds for the line's own width, apart from where alignment later puts it.
        EXPECT_LE(line.width, 300);
        const std::string t = LineText(line);
        EXPECT_NE(t.front(), ' ') << t; // the spaces of a wrap point vanish
        EXPECT_NE(t.back(), ' ') << t;
        // One space is put back for every wrap point, so the comparison below fails if wrapping
        // loses, repeats or reorders a word.
        joined += (joined.empty() ? "" : " ") + t;
    }
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog");
    // A line's y counts from the top of the text, so the second line starts one line height down;
    // the place of the text in the box is kept apart, in offset.
    EXPECT_FLOAT_EQ(wrapped.lines[1].y, wrapped.lineHeight);

    style.wrap = false;
    const auto single = Lay(text, {300, 1000}, style);
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_GT(single.size.x, 300);
    // Nothing is cut here: the line keeps its full width beyond 300 and fits reports it.
    EXPECT_FALSE(single.fits);

    // Explicit breaks, an empty line among them; a word longer than the box is cut.
    EXPECT_EQ(Lay(Plain("a\nb"), {300, 1000}, style).lines.size(), 2u);
    // The empty line between two breaks still takes up a line of its own, which makes three.
    EXPECT_EQ(Lay(Plain("a\n\nb"), {300, 1000}, style).lines.size(), 3u);
    style.wrap = true;
    // Twenty letters without a space at 40 pixels cannot go into 120, so the word is split between
    // letters.
    const auto cut = Lay(Plain("Supercalifragilistic"), {120, 1000}, style);
    EXPECT_GE(cut.lines.size(), 3u);
    // Each piece is within the width, but a word that had to be split still counts as not fitting.
    EXPECT_FALSE(cut.fits);
    for (const auto& line : cut.lines)
        EXPECT_LE(line.width, 120);
}

TEST_F(TextLayoutTest, AnEllipsisCutsALineThatRunsPastTheBox) {
    const std::string ellipsis(TextLayout::ELLIPSIS);
    struct Case {
        std::string text;
        float width;
        HorizontalAlignment align;
        bool bestFit;
    };
    const Case cases[] = {
        {"Maximilian Wolfgang Sebastian", 300, HorizontalAlignment::Left, false},
        {"WWWWWWWWWWWWWWWWWWWWWWWWW", 420, HorizontalAlignment::Left, true}, // too wide at the smallest size
        {"Anna Karenina the Second", 200, HorizontalAlignment::Right, false},
        {"Anna      Karenina", 150, HorizontalAlignment::Center, false}, // blanks before the cut go
        {"\xC3\x89l\xC3\xA9onore \xC3\x89milie", 140, HorizontalAlignment::Left, false}, // whole characters
    };
    // Each text is too wide for its box, so each must come back as one shortened line. The loop
    // then works out from the shown text where the cut fell and proves that one more character
    // would have been too many.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.fontSize = 40;
        style.wrap = false;
        style.horizontal = c.align;
        style.bestFit = c.bestFit;
        // The two limits matter to the best-fit case; the others are laid out at fontSize, 40.
        style.minSize = 26;
        style.maxSize = 42;
        style.ellipsis = true;
        const auto laid = Lay(Plain(c.text), {c.width, 80}, style);
        ASSERT_EQ(laid.lines.size(), 1u);
        EXPECT_TRUE(laid.truncated);
        // fits speaks of the text as given: the shortened line is inside the box, yet the whole
        // text was not.
        EXPECT_FALSE(laid.fits);
        EXPECT_LE(laid.size.x, c.width);
        // Right or centre alignment of a line still measured at its uncut width would give a
        // negative offset, so this shows that alignment uses the shortened width.
        EXPECT_GE(laid.offset.x, 0) << "drawn out of the box on its left";
        const std::string shown = LineText(laid.lines[0]);
        // At least one byte besides the ellipsis is shown, which also makes kept.back() below
        // valid.
        ASSERT_GT(shown.size(), ellipsis.size());
        // Sizes are in bytes, not characters; the ellipsis is taken off by its own byte length.
        const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
        EXPECT_EQ(shown.substr(kept.size()), ellipsis);
        // rfind with position 0 can match only at the start, so this is a "begins with" test.
        EXPECT_EQ(c.text.rfind(kept, 0), 0u) << shown << " does not begin the text";
        EXPECT_NE(kept.back(), ' ') << shown;
        // As much as fits: the text up to its next visible character, with the ellipsis, would not.
        size_t next = kept.size();
        // Blanks before the cut were dropped, so adding one of them back would prove nothing. If
        // "Anna" was kept of "Anna      Karenina", next moves from 4 over the blanks to the K, and
        // the longer text tried below is "Anna      K" with the ellipsis.
        while (next < c.text.size() && c.text[next] == ' ')
            ++next;
        // Takes one whole UTF-8 character: one byte at least, then any continuation bytes, whose
        // top two bits are 10. For \xC3\x89 the second byte gives 0x89 & 0xC0 = 0x80, so next
        // moves by two.
        do
            ++next;
        while (next < c.text.size() && (static_cast<unsigned char>(c.text[next]) & 0xC0) == 0x80);
        TextStyle plain = style;
        // With both switched off the longer text is measured as it is; left on, the ellipsis would
        // cut it back to the box and the width check below could not hold.
        plain.ellipsis = plain.bestFit = false;
        // Measured at the size the first layout chose, since widths at two sizes cannot be
        // compared. No sprite lookup is passed because the text has no sprites.
        const auto longer = TextLayout::LayoutAtSize(Plain(c.text.substr(0, next) + ellipsis), plain,
                                                     {c.width, 80}, nullptr, laid.fontPixels);
        EXPECT_GT(longer.size.x, c.width) << shown << " leaves room unused";
        if (c.bestFit) {
            // Best fit goes down to minSize before the ellipsis takes over, so a cut line is at
            // the smallest size allowed.
            EXPECT_EQ(laid.fontPixels, 26);
        }
    }

    // A text that fits is left whole, and best fit still shrinks before anything is cut.
    TextStyle style;
    style.fontSize = 40;
    style.wrap = false;
    style.ellipsis = true;
    const auto whole = Lay(Plain("Anna"), {300, 80}, style);
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(LineText(whole.lines[0]), "Anna");
    style.bestFit = true;
    style.minSize = 20;
    style.maxSize = 40;
    // Too wide at 40 but not at some size down to 20: shrinking is enough, and the ellipsis has
    // nothing to do although it is on.
    const auto shrunk = Lay(Plain("Maximilian Wolfgang"), {300, 80}, style);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_FALSE(shrunk.truncated);
    EXPECT_EQ(LineText(shrunk.lines[0]), "Maximilian Wolfgang");
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
    // One factor per axis describes an alignment: 0 puts the free space after the text, 1 before
    // it, 0.5 half on each side. A text 400 wide, centred in 600, starts at (600 - 400) * 0.5 =
    // 100.
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float kx, ky; // fraction of the free space before the text
    };
    const Case cases[] = {{HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
                          {HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f, 0.5f},
                          {HorizontalAlignment::Right, VerticalAlignment::Bottom, 1, 1}};
    for (const auto& c : cases) {
        TextStyle style;
        style.horizontal = c.h;
        style.vertical = c.v;
        const auto r = Lay(Plain("Hi there\nand a longer line"), {600, 300}, style);
        ASSERT_EQ(r.lines.size(), 2u);
        // One pixel of tolerance leaves room for rounding to whole pixels.
        EXPECT_NEAR(r.offset.x, (600 - r.size.x) * c.kx, 1);
        EXPECT_NEAR(r.offset.y, (300 - r.size.y) * c.ky, 1);
        // The shorter line moves within the text's bounds the same way.
        EXPECT_NEAR(r.lines[0].items[0].x, (r.size.x - r.lines[0].width) * c.kx, 1);
    }
}

TEST_F(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFits) {
    const auto text = Plain("You have won the match and a reward");
    TextStyle style;
    style.bestFit = true;
    style.minSize = 10;
    style.maxSize = 90;
    const auto fit = Lay(text, {400, 120}, style);
    // The size must land strictly between the limits, which shows that the search chose it and did
    // not stop at either end.
    EXPECT_TRUE(fit.fits);
    EXPECT_LT(fit.fontPixels, 90);
    EXPECT_GT(fit.fontPixels, 10);
    EXPECT_LE(fit.size.y, 120);
    // LayoutAtSize skips the search, so one pixel more can be tried directly; its failure shows
    // that the size found above was not too cautious.
    const auto larger = TextLayout::LayoutAtSize(text, style, {400, 120}, nullptr, fit.fontPixels + 1);
    EXPECT_FALSE(larger.fits);
    // Short text stays at the largest size.
    EXPECT_EQ(Lay(Plain("OK"), {400, 120}, style).fontPixels, 90);
}

TEST_F(TextLayoutTest, InlineSpritesAreLineHighAndWidenTheLine) {
    // The same digits without the icon give the width to compare with.
    const auto plain = Lay(Plain("100"), {1000, 200});
    // The second run has no text, only the name of a sprite, and becomes an item of its own on the
    // same line.
    const auto withIcon = Lay({{"100", std::nullopt, {}}, {{}, std::nullopt, "Crystals"}}, {1000, 200});
    ASSERT_EQ(withIcon.lines.size(), 1u);
    ASSERT_EQ(withIcon.lines[0].items.size(), 2u);
    const TextItem& icon = withIcon.lines[0].items[1];
    ASSERT_NE(icon.sprite, nullptr);
    EXPECT_EQ(icon.sprite->Name(), "Crystals");
    // The icon's height comes from the glyph height, rounded to whole pixels, and its width
    // follows from its aspect.
    EXPECT_FLOAT_EQ(icon.width, std::round(withIcon.glyphHeight)); // a square icon
    EXPECT_NEAR(withIcon.size.x, plain.size.x + icon.width, 1);
}

// Draws one label on a canvas into a 540x960 frame. The canvas is scaled by half, so the label's
// 1000x400 rectangle covers x 20..519 and y 380..579, centred on pixel (270, 480). The numbers in
// the tests below follow from that, as do font sizes: 120 is drawn at 60 pixels.
class LabelRenderTest : public RenderTest {
protected:
    World world;
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(540, 960);
    // Members are initialised in the order they are declared. MakeCanvas needs world, and
    // MakeLabel needs both world and canvas, so these lines cannot be swapped.
    GameObject& canvas = MakeCanvas();
    ui::Label& label = MakeLabel();

    void SetUp() override {
        RenderTest::SetUp();
        if (FontLibrary::FontFile(FontStyle::Regular).empty())
            GTEST_SKIP() << "no sans font installed";
    }

    GameObject& MakeCanvas() {
        auto& o = world.CreateObject("Canvas");
        ui::RectTransform::Ensure(o);
        o.AddComponent<ui::Canvas>();
        o.AddComponent<ui::CanvasScaler>();
        return o;
    }
    // Sets up the label the tests start from: bold, size 120, centred both ways. Tests that need
    // something else change it before drawing.
    ui::Label& MakeLabel() {
        auto& o = world.CreateObject("Label", &canvas);
        ui::RectTransform::Ensure(o).SetSizeDelta({1000, 400});
        auto& l = o.AddComponent<ui::Label>();
        l.SetFontSize(120);
        l.SetFont("Bold");
        l.SetAlignment(ui::TextAnchor::MiddleCenter);
        return l;
    }

    // An empty box has count 0, x1 and y1 at -1 and x0 and y0 at a huge value, so the first
    // matching pixel sets all four edges. The edges mean nothing until count is known to be above
    // 0.
    struct Box {
        int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    // Where pixels close to `colour` are in the frame.
    static Box Bounds(const SurfacePtr& frame, Rgba colour) {
        // The edges are inclusive. The tolerance of 10 per channel leaves out most of the blended
        // pixels at a glyph's rim, so the box follows its solid part.
        Box b;
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x)
                if (Close(PixelAt(*frame, x, y), colour, 10)) {
                    ++b.count;
                    b.x0 = std::min(b.x0, x);
                    b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    // Counts output pixels close to `colour` in the label's rectangle, split into left and right halves.
    std::pair<int, int> Count(const SurfacePtr& frame, Rgba colour) {
        // The loops cover exactly the label's rectangle, and 270 is its middle column. The
        // tolerance is wider than in Bounds because amounts of colour matter here, not exact
        // edges.
        int left = 0, right = 0;
        for (int y = 380; y < 580; ++y)
            for (int x = 20; x < 520; ++x)
                if (Close(PixelAt(*frame, x, y), colour, 40))
                    (x < 270 ? left : right)++;
        return {left, right};
    }
};

TEST_F(LabelRenderTest, DrawsColourSpansAndInlineSprites) {
    label.SetColor(Color(1, 1, 1));
    // Both spans hold the same letters and the text is centred, so the colour changes at the
    // middle column: red belongs to the left half and blue to the right.
    label.SetText("<color=red>MM</color><color=#0000ff>MM</color>");
    SurfacePtr frame = Frame(*renderer, world);
    const auto [redLeft, redRight] = Count(frame, {255, 0, 0});
    const auto [blueLeft, blueRight] = Count(frame, {0, 0, 255});
    EXPECT_GT(redLeft, 500);
    // A twentieth is allowed to stray over the middle, since the boundary need not fall on an
    // exact pixel.
    EXPECT_LT(redRight, redLeft / 20);
    EXPECT_GT(blueRight, 500);
    EXPECT_LT(blueLeft, blueRight / 20);
    // Two colours, but one label: spans do not count separately.
    EXPECT_EQ(renderer->LastFrameStats().labels, 1);

    // The green crystal icon is drawn to the right of the white digits, as high as a line.
    label.SetText("7<sprite name=\"Crystals\">");
    frame = Frame(*renderer, world);
    const Box green = Bounds(frame, {0, 255, 0}), white = Bounds(frame, {255, 255, 255});
    ASSERT_GT(green.count, 500);
    ASSERT_GT(white.count, 200);
    // The icon starts where the digit ends; one pixel of overlap is accepted.
    EXPECT_GE(green.x0, white.x1 - 1);
    EXPECT_GT(green.y1 - green.y0, (white.y1 - white.y0) * 1.1); // taller than the digit's glyph
}

// Names typed by other players reach labels through the service. Drawn in a plain-text label, or set
// inside the game's own markup through RichText::Escape, they show the characters they are: no icon,
// no colour of their own, no line break, and the game's colour around them stays.
TEST_F(LabelRenderTest, NamesFromOtherPlayersAreDrawnAsTheCharactersTheyAre) {
    const auto& names = engine::test::HOSTILE_NAMES;
    // Copies the whole pixel buffer, padding included, so that two frames can be compared byte for
    // byte. pitch is the length of a row in bytes, so pitch * h is the size of the buffer.
    const auto pixels = [](const SurfacePtr& frame) {
        return std::string(static_cast<const char*>(frame->pixels),
                           static_cast<std::size_t>(frame->pitch * frame->h));
    };
    label.SetColor(Color(1, 1, 1));
    label.SetFontSize(40);
    for (const auto& name : names) {
        // Set on every pass, because the end of the previous pass left rich text on.
        label.SetRichTextEnabled(false);
        label.SetText(name);
        EXPECT_EQ(label.GetParsedText(), name);
        const SurfacePtr plain = Frame(*renderer, world);
        EXPECT_GT(Bounds(plain, {255, 255, 255}).count, 100) << name;
        // White is the label's colour, so a single red or green pixel would mean that markup in
        // the name took effect.
        EXPECT_EQ(Bounds(plain, {255, 0, 0}).count, 0) << name;
        EXPECT_EQ(Bounds(plain, {0, 255, 0}).count, 0) << name << ": no icon";
        const Box oneLine = Bounds(plain, {255, 255, 255});
        EXPECT_LT(oneLine.y1 - oneLine.y0, 60) << name << ": one line";

        // Escaped inside markup, the same characters in the same pixels.
        label.SetRichTextEnabled(true);
        label.SetText(ui::RichText::Escape(name));
        // Escaping must be undone completely by parsing: the text read back is the name itself,
        // without traces of the escape.
        EXPECT_EQ(label.GetParsedText(), name);
        // Identical bytes also mean identical layout, so escaping adds no width and moves no
        // glyph.
        EXPECT_EQ(pixels(Frame(*renderer, world)), pixels(plain)) << name;

        // Inside the game's colour span: the name is all yellow and what follows it white.
        label.SetText("<color=yellow>" + ui::RichText::Escape(name) + "</color> starts!");
        EXPECT_EQ(label.GetParsedText(), name + " starts!");
        const auto runs = label.Runs();
        // Exactly two runs: the name stays in one piece. A tag recognised inside it would split it
        // into more runs or end the yellow early.
        ASSERT_EQ(runs.size(), 2u) << name;
        EXPECT_EQ(runs[0].text, name);
        EXPECT_EQ(runs[0].color, *ui::RichText::NamedColor("yellow"));
        EXPECT_EQ(runs[1].text, " starts!");
        // Behind the closing tag the label's own colour returns.
        EXPECT_EQ(runs[1].color, Color(1, 1, 1));
        const SurfacePtr framed = Frame(*renderer, world);
        EXPECT_GT(Bounds(framed, {255, 255, 0}).count, 100) << name;
        EXPECT_GT(Bounds(framed, {255, 255, 255}).count, 100) << name;
        EXPECT_EQ(Bounds(framed, {255, 0, 0}).count, 0) << name;
        EXPECT_EQ(Bounds(framed, {0, 255, 0}).count, 0) << name;
    }
    // Interpreted, the same texts would have drawn an icon: the test can see one.
    label.SetText("<sprite name=Crystals>");
    EXPECT_GT(Bounds(Frame(*renderer, world), {0, 255, 0}).count, 100);
}

TEST_F(LabelRenderTest, AnEllipsisKeepsALongLineInsideTheLabel) {
    // The label's rectangle covers x 20..519 of the frame (half of 1000 reference pixels).
    label.SetColor(Color(1, 1, 1));
    // Without this the text would wrap inside the label and there would be no long line to cut.
    label.SetWrap(false);
    // Left alignment fixes the start of the line, so the overflow is entirely on the right.
    label.SetAlignment(ui::TextAnchor::MiddleLeft);
    label.SetText("WWWWWWWWWWWW");
    const Box whole = Bounds(Frame(*renderer, world), {255, 255, 255});
    EXPECT_GT(whole.x1, 530) << "without the ellipsis the line runs past the label";

    label.SetEllipsis(true);
    const Box cut = Bounds(Frame(*renderer, world), {255, 255, 255});
    ASSERT_GT(cut.count, 500);
    // The label's last column is 519; one more is accepted for the rim of a glyph.
    EXPECT_LE(cut.x1, 520);
    // A cut far too early would pass the check above, so the line must also reach well into the
    // right part of the label.
    EXPECT_GT(cut.x1, 420) << "the cut line uses the label's width";
    EXPECT_GE(cut.x0, 20);
    EXPECT_EQ(label.Text(), "WWWWWWWWWWWW") << "the label keeps its whole text";
}

TEST_F(LabelRenderTest, AnUnchangedLabelIsNotRasterisedAgain) {
    // Sits on the canvas, so its alpha reaches the label from above without changing the label's
    // own colour.
    auto& group = canvas.AddComponent<ui::ControlGroup>();
    label.SetText("Score: 10");
    Frame(*renderer, world);
    const uint64_t first = renderer->Texts().Rasterized();
    EXPECT_EQ(first, 1u);
    Frame(*renderer, world);
    group.SetAlpha(0.5f); // fading reuses the texture
    SurfacePtr faded = Frame(*renderer, world);
    EXPECT_EQ(renderer->Texts().Rasterized(), first);
    // The second and third frame each found the text already drawn.
    EXPECT_GE(renderer->Texts().Hits(), 2u);

    label.SetText("Score: 11");
    Frame(*renderer, world);
    // From here each change adds exactly one drawing: the text, then the label's own colour, then
    // the size of its rectangle. Group alpha is not among them, since it is applied to the
    // finished texture.
    EXPECT_EQ(renderer->Texts().Rasterized(), first + 1);
    label.SetColor(Color(1, 0, 0));
    Frame(*renderer, world);
    EXPECT_EQ(renderer->Texts().Rasterized(), first + 2);
    ui::RectTransform::Ensure(label.GetGameObject()).SetSizeDelta({900, 400});
    Frame(*renderer, world);
    EXPECT_EQ(renderer->Texts().Rasterized(), first + 3);
    // Scaling or turning the element (a pulsing button) scales the drawn text, not its layout.
    for (int i = 0; i < 10; ++i) {
        // Runs from scale 1 to 1.18 and from 0 to 27 degrees, a different value in each frame, so
        // any dependence of the cached text on the transform would show as up to ten more
        // drawings.
        label.GetGameObject().SetLocalScale({1 + i * 0.02f, 1 + i * 0.02f, 1});
        label.GetGameObject().SetLocalRotation(i * 3.0f);
        Frame(*renderer, world);
    }
    EXPECT_EQ(renderer->Texts().Rasterized(), first + 3);
}

TEST_F(LabelRenderTest, AScaledLabelCoversMoreOfTheScreen) {
    label.SetColor(Color(1, 1, 1));
    label.SetText("Go");
    const Box normal = Bounds(Frame(*renderer, world), {255, 255, 255});
    label.GetGameObject().SetLocalScale({1.5f, 1.5f, 1});
    const Box scaled = Bounds(Frame(*renderer, world), {255, 255, 255});
    ASSERT_GT(normal.count, 100);
    // Tolerance 3 covers both edges of two boxes, which are measured in whole pixels and blur a
    // little when the text is enlarged.
    EXPECT_NEAR(scaled.x1 - scaled.x0, (normal.x1 - normal.x0) * 1.5, 3);
    EXPECT_NEAR(scaled.y1 - scaled.y0, (normal.y1 - normal.y0) * 1.5, 3);
    // Dividing by 2.0 keeps the half pixel that integer division would drop.
    EXPECT_NEAR((scaled.x0 + scaled.x1) / 2.0, (normal.x0 + normal.x1) / 2.0, 2); // about the pivot
}

TEST_F(LabelRenderTest, LabelsMeasureWithRealFontMetrics) {
    // Has to come before the first Measure, which otherwise works from an estimate.
    ASSERT_TRUE(TextMeasurer::Install());
    // Leaves the bold font that MakeLabel chose.
    label.SetFont("");
    label.SetText("iiii");
    // Measured without a width limit, so its height is that of one line and serves as the unit
    // below.
    const Vec2 narrow = label.Measure(40);
    label.SetText("MMMM");
    const Vec2 wide = label.Measure(40);
    EXPECT_GT(wide.x, narrow.x * 2); // the estimate would give them the same width
    label.SetText("MMMM MMMM MMMM");
    // The limit leaves room for one word and a fifth of another. Two words need more than twice
    // the width of one, so every word gets its own line.
    const Vec2 wrapped = label.Measure(40, wide.x * 1.2f);
    // The tolerance is one line height, because line spacing and the height of a single line need
    // not agree exactly.
    EXPECT_NEAR(wrapped.y, 3 * narrow.y, narrow.y); // three lines
}
