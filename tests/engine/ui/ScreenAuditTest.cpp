// The screen audit on a small scene at 360 x 640 (a third of the 1080 x 1920 layout): each kind of fault
// a player meets is named by its element's path, and what a player cannot see is not judged.
#include "tests/support/ScreenAudit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;
using engine::test::ScreenAudit;

namespace {

// An element of `size` (reference pixels) centred `at` from its parent's centre.
GameObject& AuditElement(World& world, const std::string& name, GameObject& parent, Vec2 size, Vec2 at = {}) {
    auto& obj = world.CreateObject(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return obj;
}

Label& Text(World& world, const std::string& name, GameObject& parent, const std::string& text, float size,
            Vec2 box, Vec2 at = {}) {
    auto& label = AuditElement(world, name, parent, box, at).AddComponent<Label>(text);
    label.SetFontSize(size);
    label.SetWrap(false);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

GameObject& MakeButton(World& world, const std::string& name, GameObject& parent, Vec2 size, Vec2 at) {
    auto& obj = AuditElement(world, name, parent, size, at);
    obj.AddComponent<Image>();
    obj.AddComponent<Button>();
    return obj;
}

void BuildAuditScene(World& world) {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    auto& window = AuditElement(world, "Window", canvas, {800, 600});
    window.AddComponent<Image>();

    // Readable and hittable: 36 px of text is 12 px here, 150 px of button 50 px.
    Text(world, "Fine", window, "Fine", 36, {400, 60}, {0, 200});
    MakeButton(world, "Ok", window, {300, 150}, {-150, -150});
    // Each of these falls short.
    Text(world, "Small", window, "Small print", 30, {400, 60}, {0, 120});
    Text(world, "Long", window, "A caption far too long for its box", 40, {300, 60}, {0, -40});
    // The same text cut with "…" at the box's edge is drawn inside it: not a fault.
    Text(world, "Cut", window, "A caption far too long for its box", 40, {300, 60}, {180, 40})
        .SetEllipsis(true);
    MakeButton(world, "Tiny", window, {100, 100}, {100, -150});
    MakeButton(world, "Sticking", window, {300, 150}, {350, -150});
    Text(world, "First", window, "Over", 40, {200, 60}, {-250, 40});
    Text(world, "Second", window, "Under", 40, {200, 60}, {-210, 60});
    // Not seen, so not judged: hidden, transparent, or under a sheet.
    Text(world, "Hidden", window, "tiny", 10, {100, 30}, {0, -250}).GetGameObject().SetActive(false);
    AuditElement(world, "Faded", window, {100, 30}, {0, -250}).AddComponent<ControlGroup>().SetAlpha(0);
    Text(world, "FadedText", *window.Find("Faded"), "tiny", 10, {100, 30});
    auto& covered = AuditElement(world, "Covered", canvas, {400, 200}, {0, 700});
    Text(world, "Text", covered, "tiny", 10, {100, 30});
    AuditElement(world, "Sheet", canvas, {1080, 400}, {0, 700}).AddComponent<Image>();
}

struct ScreenAuditTest : test::HarnessTest {
    ScreenAuditTest() : test::HarnessTest() {
        SetScreenSize({360, 640});
        RegisterScene(0, "Audit", BuildAuditScene);
        LoadScene(0);
    }
    // The paths named by `lines`, in order.
    static std::vector<std::string> Named(const std::vector<std::string>& lines) {
        std::vector<std::string> paths;
        for (const std::string& line : lines) {
            const auto start = line.find('\'') + 1;
            paths.push_back(line.substr(start, line.find('\'', start) - start));
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(ScreenAuditTest, NamesSmallTextTextOutOfItsBoxAndSmallControlsOnly) {
    const auto found = ScreenAudit(Driver()).Readability();
    EXPECT_EQ(Named(found),
              (std::vector<std::string>{"Canvas/Window/Long", "Canvas/Window/Small", "Canvas/Window/Tiny"}))
        << ScreenAudit::Join(found);
    // Each says what is wrong, in screen pixels.
    const std::string all = ScreenAudit::Join(found);
    EXPECT_NE(all.find("'Canvas/Window/Small' \"Small print\": text 10.0 px tall (under 12)"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("'Canvas/Window/Tiny': control 33x33 px (under 48)"), std::string::npos) << all;
    EXPECT_NE(all.find("runs out of its 100x20 box"), std::string::npos) << all;

    // The limits are the caller's: at 9 px and 30 px only the long caption is left.
    EXPECT_EQ(Named(ScreenAudit(Driver()).Readability(nullptr, 9, 30)),
              (std::vector<std::string>{"Canvas/Window/Long"}));
}

TEST_F(ScreenAuditTest, NamesWhatSticksOutOfAWindowAndTextsOnEachOther) {
    ScreenAudit audit(Driver());
    const auto outside = audit.OutsideOf(Find("Canvas/Window"));
    EXPECT_EQ(Named(outside), (std::vector<std::string>{"Canvas/Window/Sticking"}))
        << ScreenAudit::Join(outside);
    // Drawn in by a frame line, the long caption's text crosses it too.
    EXPECT_EQ(Named(audit.OutsideOf(Find("Canvas/Window"), 60)),
              (std::vector<std::string>{"Canvas/Window/Long", "Canvas/Window/Sticking"}));

    const auto overlaps = audit.OverlappingTexts(Find("Canvas/Window"));
    ASSERT_EQ(overlaps.size(), 1u) << ScreenAudit::Join(overlaps);
    EXPECT_NE(overlaps[0].find("'Canvas/Window/First' \"Over\""), std::string::npos) << overlaps[0];
    EXPECT_NE(overlaps[0].find("'Canvas/Window/Second' \"Under\""), std::string::npos) << overlaps[0];
}

TEST_F(ScreenAuditTest, ContrastRatiosFollowTheAccessibilityFormula) {
    struct Case {
        Color a, b;
        float ratio;
    };
    for (const Case& c :
         {Case{Color::White(), Color::Black(), 21.0f}, Case{Color::White(), Color::White(), 1.0f},
          // White on the yellow button face, and its dark edge colour on it.
          Case{Color::White(), Color::FromRGBA8(255, 194, 51), 1.6f},
          Case{Color::FromRGBA8(90, 51, 0), Color::FromRGBA8(255, 194, 51), 6.9f}}) {
        EXPECT_NEAR(ScreenAudit::ContrastRatio(c.a, c.b), c.ratio, 0.1f);
        EXPECT_NEAR(ScreenAudit::ContrastRatio(c.b, c.a), c.ratio, 0.1f); // either way round
    }
}

} // namespace
