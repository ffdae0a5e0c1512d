// ImageToggle: every change of its toggle, by a tap or by code, is reported with the new value, and the
// pictures follow the rule of a switch that means "switched off": the off picture shows while on.
#include "game/shell/ImageToggle.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/shell/WidgetBuilders.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ImageToggleTest : public testing::ShellTest {
protected:
    void BuildToggle(bool startOn) {
        BuildScene([startOn](engine::World& world) {
            auto& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
            engine::GameObject& row =
                WidgetBuilders::BuildRect(canvas.GetGameObject(), "Row", {600, 150}).GetGameObject();
            row.AddComponent<engine::ui::Image>();
            auto& toggle = row.AddComponent<engine::ui::Toggle>();
            toggle.SetIsOnWithoutNotify(startOn);
            engine::GameObject& off = WidgetBuilders::BuildStretched(row, "Off").GetGameObject();
            engine::GameObject& on = WidgetBuilders::BuildStretched(row, "On").GetGameObject();
            off.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
            on.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
            row.AddComponent<ImageToggle>().SetGraphics(&off, &on);
        });
        _imageToggle = &Get<ImageToggle>("Canvas/Row");
        _sub = _imageToggle->OnClickAction.Subscribe([this](bool v) {
            // The pictures change after the report.
            _reported.push_back({v, Find("Canvas/Row/Off").ActiveSelf()});
        });
    }
    bool ShowsOff() { return Find("Canvas/Row/Off").ActiveSelf() && !Find("Canvas/Row/On").ActiveSelf(); }
    bool ShowsOn() { return !Find("Canvas/Row/Off").ActiveSelf() && Find("Canvas/Row/On").ActiveSelf(); }

    ImageToggle* _imageToggle = nullptr;
    std::vector<std::pair<bool, bool>> _reported; // (value, off picture shown at the time)
    engine::Subscription _sub;
};

TEST_F(ImageToggleTest, TapsAndCodeChangesAreReportedThenShown) {
    BuildToggle(false);
    EXPECT_TRUE(ShowsOn());
    Tap("Canvas/Row");
    EXPECT_TRUE(ShowsOff());
    _imageToggle->Toggle()->SetIsOn(false); // a change made in code
    EXPECT_TRUE(ShowsOn());
    _imageToggle->Toggle()->SetIsOn(false); // no change, no report
    EXPECT_EQ(_reported, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(ImageToggleTest, StartsShowingTheValueFalseWhateverTheToggleHolds) {
    BuildToggle(true);
    EXPECT_TRUE(_imageToggle->Toggle()->IsOn());
    EXPECT_TRUE(ShowsOn());
    // Setting the same value again therefore changes nothing; the window sets its toggles from a state
    // that starts at false, so the first real change both reports and shows.
    Tap("Canvas/Row");
    EXPECT_TRUE(ShowsOn());
    EXPECT_EQ(_reported, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

} // namespace
} // namespace game
