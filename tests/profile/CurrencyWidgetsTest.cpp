// The crystal widgets on the profile's balance: the amount's text, the panel's pulse, and the button with
// a price that is enabled only while the balance covers it, spends it when clicked and refuses a tap
// when the balance is short.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/profile/ButtonWithCurrencyCost.h"
#include "game/profile/CurrencyPanel.h"
#include "game/profile/CurrencyViewData.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/WidgetBuilders.h"
#include "tests/profile/SkinsFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace game {
namespace {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::Label;
using Enums::CurrencyType;
namespace wb = WidgetBuilders;

// Builds the widgets under one canvas and drives them through the profile's own crystal balance,
// so a test changes the balance and then reads the result from the scene by path, such as
// "Canvas/Buy/Label".
class CurrencyWidgetsTest : public testing::SkinsFixture {
protected:
    void SetUp() override {
        testing::SkinsFixture::SetUp();
        canvas = &wb::BuildCanvas(World(), "Canvas").GetGameObject();
    }

    Currency& Crystals() { return *PlayerManager::Instance()->GetCurrencyType(CurrencyType::Crystals); }
    // Applies the difference, so the balance moves through the same announced change as in play:
    // from 300 to 90 it adds -210. Setting the amount already held adds 0 and announces nothing.
    void SetBalance(int amount) { Crystals().AddCurrency(amount - Crystals().GetCurrencyAmount()); }

    // Without an icon the view data's icon field stays unset, which is what decides between the
    // inline icon and the plain number in the text.
    CurrencyPanel& MakePanel(bool withIcon, CurrencyType type = CurrencyType::Crystals) {
        engine::World::CreationBatch batch(World());
        GameObject& object = wb::BuildRect(*canvas, "Panel", {380, 120}).GetGameObject();
        auto& panel = object.AddComponent<CurrencyPanel>();
        CurrencyViewData data;
        data.CurrencyType = type;
        data.CurrencyValueText = &wb::BuildLabel(object, "Value", "", 50, {300, 100});
        if (withIcon)
            data.CurrencyIcon =
                &wb::BuildRect(object, "Icon", {100, 100}).GetGameObject().AddComponent<Image>();
        panel.SetCurrencyViewData(data);
        return panel;
    }

    ButtonWithCurrencyCost& MakeCostButton(int cost) {
        engine::World::CreationBatch batch(World());
        GameObject& object = wb::BuildRect(*canvas, "Buy", {400, 120}).GetGameObject();
        object.AddComponent<Image>();
        object.AddComponent<engine::ui::Button>();
        auto& button = object.AddComponent<ButtonWithCurrencyCost>();
        // The currency type is left at its default, which the "[Crystals]" labels expected below
        // show to be crystals. No icon image is given, so the price carries the inline icon.
        CurrencyViewData data;
        data.CurrencyValueText = &wb::BuildLabel(object, "Label", "", 50, {380, 100});
        button.SetLabel(data.CurrencyValueText.Get());
        button.SetCurrencyViewData(data);
        button.SetNewCurrencyCost(cost);
        return button;
    }

    GameObject* canvas = nullptr;
};

// Covers the formatter directly, then the same rule through real widgets. The last argument of
// FormatAmount asks for the inline icon.
TEST_F(CurrencyWidgetsTest, AmountsAreGroupedByThreeWithTheInlineIconOnlyWithoutAnIconImage) {
    EXPECT_EQ(CurrencyViewData::FormatAmount(CurrencyType::Crystals, 12500, true),
              "12 500 <sprite name=\"Crystals\">");
    EXPECT_EQ(CurrencyViewData::FormatAmount(CurrencyType::RankingPoints, 7, true),
              "7 <sprite name=\"RankingPoints\">");
    EXPECT_EQ(CurrencyViewData::FormatAmount(CurrencyType::Crystals, 12500, false), "12 500");

    auto& bare = MakeCostButton(12500);
    // HasText sees the sprite tag as its name in brackets, so this is the same text as the tagged
    // form above.
    EXPECT_TRUE(HasText("Canvas/Buy/Label", "12 500 [Crystals]"));
    auto& panel = MakePanel(true);
    // This is a copy, but it refers to the same label as the panel, so refreshing it changes the
    // text on the canvas.
    CurrencyViewData withIcon = panel.GetCurrencyViewData();
    withIcon.RefreshCurrencyValueText(12500);
    EXPECT_TRUE(HasText("Canvas/Panel/Value", "12 500"));
    // A balance is written as plain digits.
    SetBalance(12500);
    // Passing the currency instead of a number picks the other overload, which does not group the
    // digits.
    withIcon.RefreshCurrencyValueText(Crystals());
    EXPECT_TRUE(HasText("Canvas/Panel/Value", "12500"));
    (void)bare;
}

TEST_F(CurrencyWidgetsTest, ThePanelShowsItsIconAndTheBalanceAndPulsesOnceForTwoQuickChanges) {
    SetBalance(40);
    auto& panel = MakePanel(true);
    StepFrames(1);
    EXPECT_EQ(Get<Image>("Canvas/Panel/Icon").Sprite(), "Icons/Crystals");
    EXPECT_TRUE(HasText("Canvas/Panel/Value", "40"));
    EXPECT_FALSE(panel.IsPulsing());

    GameObject& icon = Find("Canvas/Panel/Icon");
    std::vector<float> scales;
    Crystals().AddCurrency(5);
    // No frame is stepped between the change and these checks, so both the text and the start of
    // the pulse must come from the announcement itself.
    EXPECT_TRUE(HasText("Canvas/Panel/Value", "45"));
    EXPECT_TRUE(panel.IsPulsing());
    // Lands inside the 0.3 s pulse, so the next change meets one that is still running.
    StepSeconds(0.05f);
    Crystals().AddCurrency(-20);
    EXPECT_TRUE(HasText("Canvas/Panel/Value", "25")) << "a change during the pulse still redraws the text";
    // One pulse of 0.3 s: up to 1.1, down to 0.9, up to 1.05 and back to 1.
    float highest = 1, lowest = 1;
    // The scale can be read only once a frame, so the peaks may fall between two readings; hence
    // the tolerance of 0.02 below. The later rise to 1.05 stays under 1.1 and does not disturb the
    // highest value.
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        highest = std::max(highest, icon.LocalScale().x);
        lowest = std::min(lowest, icon.LocalScale().x);
    }
    EXPECT_NEAR(highest, 1.1f, 0.02f);
    EXPECT_NEAR(lowest, 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.0f);
    EXPECT_FALSE(panel.IsPulsing()) << "the second change started no pulse of its own";

    Crystals().AddCurrency(0);
    EXPECT_FALSE(panel.IsPulsing()) << "no change, no pulse";
}

TEST_F(CurrencyWidgetsTest, APanelForACurrencyTheProfileDoesNotHoldShowsOnlyItsIcon) {
    auto& panel = MakePanel(true, CurrencyType::RankingPoints);
    StepFrames(1);
    // With no currency behind it the panel has no balance to write, and the label keeps the empty
    // text it was built with. The icon depends on the type alone.
    EXPECT_EQ(panel.GetCurrency(), nullptr);
    EXPECT_EQ(Get<Image>("Canvas/Panel/Icon").Sprite(), "Icons/RankingPoints");
    EXPECT_TRUE(HasText("Canvas/Panel/Value", ""));
}

// Works at the edge of the price: 249 against 250 is short, 250 against 250 is enough, and 250
// against 251 is short again, this time because the price moved and not the balance.
TEST_F(CurrencyWidgetsTest, TheCostButtonIsEnabledExactlyWhileTheBalanceCoversThePrice) {
    SetBalance(249);
    auto& button = MakeCostButton(250);
    StepFrames(1);
    EXPECT_FALSE(button.IsInteractable());
    Crystals().AddCurrency(1);
    EXPECT_TRUE(button.IsInteractable()) << "a balance change alone enables it";
    button.SetNewCurrencyCost(251);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_TRUE(HasText("Canvas/Buy/Label", "251 [Crystals]"));

    button.SetUpgradeToMaxLvl();
    EXPECT_TRUE(HasText("Canvas/Buy/Label", "MAX"));
    // The balance is now 1250, far above the last price of 251, so only the maxed-out state can be
    // keeping the button disabled.
    Crystals().AddCurrency(1000);
    EXPECT_FALSE(button.IsInteractable()) << "maxed out, a richer balance does not enable it";
    // Setting a price ends the maxed-out state, and 1250 covers 100.
    button.SetNewCurrencyCost(100);
    EXPECT_TRUE(button.IsInteractable());

    // Init: the price becomes the balance.
    button.Init(Crystals());
    EXPECT_EQ(button.CurrencyCost(), Crystals().GetCurrencyAmount());
    // Price and balance are both 1250 here, and an equal balance counts as covering.
    EXPECT_TRUE(button.IsInteractable());
}

TEST_F(CurrencyWidgetsTest, AClickRunsTheActionsThenSpendsThePriceUnlessTheValidationSaysNo) {
    SetBalance(300);
    auto& button = MakeCostButton(120);
    StepFrames(1);
    // Both callbacks write to one list, so their order is checked along with their values.
    std::vector<int> seen; // the balance the action saw, then the price spent
    auto action = button.OnClickAction.Subscribe([&] { seen.push_back(Crystals().GetCurrencyAmount()); });
    auto spent = button.OnCurrencySpent.Subscribe([&](int price) { seen.push_back(price); });
    Tap("Canvas/Buy");
    EXPECT_EQ(seen, (std::vector<int>{300, 120})) << "the actions run before the price is spent";
    EXPECT_EQ(Crystals().GetCurrencyAmount(), 180);

    bool verdict = false;
    auto validation = button.OnClickActionWithValidation.Subscribe([&] { return verdict; });
    // OnClick hands back the validation's verdict, so the caller can tell a refused click from one
    // that was paid for.
    EXPECT_EQ(button.OnClick(), std::optional<bool>(false));
    EXPECT_EQ(Crystals().GetCurrencyAmount(), 180) << "refused by the validation: nothing spent";
    verdict = true;
    EXPECT_EQ(button.OnClick(), std::optional<bool>(true));
    // The second purchase takes 120 from 180. The refused click in between left no trace in the
    // balance.
    EXPECT_EQ(Crystals().GetCurrencyAmount(), 60);
}

// Goes through both ways in, a tap on the canvas and a direct call of OnClick, because each must
// refuse, report the refusal and leave the balance alone.
TEST_F(CurrencyWidgetsTest, AShortBalanceRefusesTheTapAndAClickFromCodeWithTheNegativeSound) {
    SetBalance(90);
    auto& button = MakeCostButton(100);
    StepFrames(1);
    int actions = 0, refusals = 0;
    auto action = button.OnClickAction.Subscribe([&] { ++actions; });
    auto refused = button.OnRefused.Subscribe([&] { ++refusals; });

    Tap("Canvas/Buy");
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Crystals().GetCurrencyAmount(), 90);
    // The expected number is the total since the test began, not the plays since the last check: 1
    // here, 2 after the click from code, and still 2 after the paid click.
    ExpectNegativeClickPlayed(1);

    // A click that reaches the button anyway grants nothing it cannot pay for.
    EXPECT_EQ(button.OnClick(), std::optional<bool>(false));
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Crystals().GetCurrencyAmount(), 90);
    ExpectNegativeClickPlayed(2);

    // Enough now: an ordinary click, no refusal.
    Crystals().AddCurrency(10);
    // The balance is now exactly 100, so the tap is accepted and leaves 0.
    Tap("Canvas/Buy");
    EXPECT_EQ(refusals, 2);
    // The first and only run of the action: neither refusal reached it.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Crystals().GetCurrencyAmount(), 0);
    ExpectNegativeClickPlayed(2);
}

} // namespace
} // namespace game
