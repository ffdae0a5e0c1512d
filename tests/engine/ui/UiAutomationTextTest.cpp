// Finding buttons and texts the way a player reads them (tap-text, expect-shown) and the board hook of
// expect-board and print-board, through the same driver the game's scripts use.
#include "engine/core/AutomationScript.h"
#include "engine/ui/AccessibleLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <map>

using namespace engine;
using namespace engine::ui;

namespace {

std::map<std::string, int> clicks;

GameObject& TextElement(World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size) {
    auto& obj = world.CreateObject(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    return obj;
}

// A button counting its clicks under `key`, with a caption (markup allowed) or none.
GameObject& MakeButton(World& world, const std::string& name, GameObject& parent, Vec2 anchor,
                       const std::string& caption, const std::string& key) {
    auto& obj = TextElement(world, name, parent, anchor, {300, 120});
    obj.AddComponent<Image>();
    obj.AddComponent<Button>().AddListener([key] { ++clicks[key]; });
    if (!caption.empty())
        TextElement(world, "Label", obj, {0.5f, 0.5f}, {300, 120})
            .AddComponent<Label>(caption)
            .SetRaycastTarget(false);
    return obj;
}

// A menu: "Play" twice (one of them hidden), a coloured caption, an icon button, a locked button, a
// status text; a full-screen sheet with its own "Back" can be shown over it.
void BuildTextScene(World& world) {
    auto& canvasObj = world.CreateObject("Canvas");
    canvasObj.AddComponent<RectTransform>();
    canvasObj.AddComponent<Canvas>();
    canvasObj.AddComponent<CanvasScaler>();
    auto& menu = TextElement(world, "Menu", canvasObj, {0.5f, 0.5f}, {1080, 1920});
    MakeButton(world, "Play", menu, {0.5f, 0.8f}, "Play", "play");
    MakeButton(world, "PlayHidden", menu, {0.5f, 0.7f}, "Play", "hidden").SetActive(false);
    MakeButton(world, "Red", menu, {0.5f, 0.6f}, "<color=red>Ranked</color>", "ranked");
    MakeButton(world, "Gear", menu, {0.2f, 0.1f}, "", "settings").AddComponent<AccessibleLabel>("Settings");
    auto& locked = MakeButton(world, "Locked", menu, {0.5f, 0.4f}, "Campaign", "campaign");
    locked.GetComponent<Button>()->SetInteractable(false);
    MakeButton(world, "Back", menu, {0.5f, 0.2f}, "Back", "menu back");
    TextElement(world, "Status", menu, {0.5f, 0.3f}, {600, 100}).AddComponent<Label>("Player 1's Turn");
    auto& faded = TextElement(world, "Faded", menu, {0.5f, 0.05f}, {600, 100});
    faded.AddComponent<Label>("Ghost");
    faded.AddComponent<ControlGroup>().SetAlpha(0);

    auto& sheet = TextElement(world, "Sheet", canvasObj, {0.5f, 0.5f}, {1080, 1920});
    sheet.AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
    MakeButton(world, "Back", sheet, {0.5f, 0.5f}, "Back", "sheet back");
    sheet.SetActive(false);
}

struct UiAutomationTextTest : test::HarnessTest {
    UiAutomationTextTest() {
        clicks.clear();
        RegisterScene(0, "Menu", BuildTextScene);
        LoadScene(0);
    }
    std::string FailureOf(const std::string& script) { return RunScript(script).message; }
};

} // namespace

TEST_F(UiAutomationTextTest, TapTextTapsTheOneButtonAPlayerCouldTap) {
    ASSERT_TRUE(ScriptPasses("tap-text Play\ntap-text Ranked\ntap-text Settings\ntap-text Back"));
    EXPECT_EQ(clicks,
              (std::map<std::string, int>{{"play", 1}, {"ranked", 1}, {"settings", 1}, {"menu back", 1}}));

    // With the sheet over the menu, its own "Back" is the only one a tap could reach.
    Find("Canvas/Sheet").SetActive(true);
    ASSERT_TRUE(ScriptPasses("tap-text Back"));
    EXPECT_EQ(clicks["sheet back"], 1);
    EXPECT_EQ(clicks["menu back"], 1);
}

TEST_F(UiAutomationTextTest, TapTextNamesTheCandidatesWhenNoneOrSeveralMatch) {
    const std::string none = FailureOf("tap-text Plya");
    EXPECT_NE(none.find("no visible, tappable button reads \"Plya\""), std::string::npos) << none;
    EXPECT_NE(none.find("\"Play\", \"Ranked\", \"Settings\""), std::string::npos) << none;

    // A locked button is not offered, and the reason is given.
    const std::string locked = FailureOf("tap-text Campaign");
    EXPECT_NE(locked.find("'Canvas/Menu/Locked' does not take taps now"), std::string::npos) << locked;
    EXPECT_EQ(clicks["campaign"], 0);

    // Covered by the sheet: the menu's buttons are refused with what covers them.
    Find("Canvas/Sheet").SetActive(true);
    const std::string covered = FailureOf("tap-text Play");
    EXPECT_NE(covered.find("covered by 'Canvas/Sheet'"), std::string::npos) << covered;

    // Two reachable buttons with one caption: ambiguous, nothing is tapped.
    Find("Canvas/Sheet").SetActive(false);
    Find("Canvas/Menu/PlayHidden").SetActive(true);
    const std::string twice = FailureOf("tap-text Play");
    EXPECT_EQ(twice,
              "2 buttons reading \"Play\" could be tapped: 'Canvas/Menu/Play', 'Canvas/Menu/PlayHidden'");
    EXPECT_EQ(clicks["play"] + clicks["hidden"], 0);
}

TEST_F(UiAutomationTextTest, ExpectShownReadsVisibleTextsOnly) {
    EXPECT_TRUE(ScriptPasses("expect-shown \"Player 1's Turn\"\nexpect-shown Ranked\nexpect-shown Settings"));
    const std::string hidden = FailureOf("expect-shown Ghost");
    EXPECT_NE(hidden.find("no visible element reads \"Ghost\"; shown: "), std::string::npos) << hidden;
    EXPECT_NE(hidden.find("\"Player 1's Turn\""), std::string::npos) << hidden;
}

TEST_F(UiAutomationTextTest, BoardCommandsReadTheGamesHook) {
    EXPECT_EQ(FailureOf("print-board"),
              "no board to read here (the game sets a board hook for its match board)");
    std::string board = "......./......./......./......./......./...Y...";
    Driver().SetBoardHook([&board] { return board; });
    EXPECT_TRUE(ScriptPasses("expect-board ......./......./......./......./......./...Y..."));
    board = "......./......./......./......./...R.../...Y...";
    const std::string failure = FailureOf("expect-board ......./......./......./......./......./...Y...");
    EXPECT_EQ(failure, "the board differs\n"
                       "  expected  found\n"
                       "  .......   .......\n"
                       "  .......   .......\n"
                       "  .......   .......\n"
                       "  .......   .......\n"
                       "  .......   ...R...   <\n"
                       "  ...Y...   ...Y...\n"
                       "  expected ......./......./......./......./......./...Y...\n"
                       "  found    ......./......./......./......./...R.../...Y...");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ScriptPasses("print-board"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), board + "\n");
}
