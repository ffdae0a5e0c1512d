/*
 * Checks a currency balance on its own, without a profile or widgets: which changes are announced,
 * where the balance stops, and which prices can be spent.
 */
#include "game/profile/Crystals.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace game {
namespace {

TEST(CurrencyTest, EveryNonZeroChangeIsAnnouncedWithTheNewBalance) {
    Crystals crystals(10);
    EXPECT_EQ(crystals.CurrencyType(), Enums::CurrencyType::Crystals);
    std::vector<int> seen;
    // The callback reads the balance from the currency it is handed, so the list shows that the
    // amount is already updated when the announcement comes: 10 - 3 = 7, then 7 + 5 = 12.
    auto subscription = crystals.OnCurrencyAmountChanged.Subscribe(
        [&](Currency& currency) { seen.push_back(currency.GetCurrencyAmount()); });
    crystals.AddCurrency(0);
    EXPECT_TRUE(seen.empty());
    crystals.AddCurrency(-3);
    crystals.AddCurrency(5);
    EXPECT_EQ(seen, (std::vector<int>{7, 12}));
    // The balance stops at the edge of its range instead of wrapping round.
    crystals.AddCurrency(std::numeric_limits<int>::max());
    EXPECT_EQ(crystals.GetCurrencyAmount(), std::numeric_limits<int>::max());
}

TEST(CurrencyTest, SpendingNeedsACoveringBalance) {
    Crystals ten(10);
    // A price equal to the whole balance is still covered.
    EXPECT_TRUE(ten.SpendCurrency(10));
    EXPECT_EQ(ten.GetCurrencyAmount(), 0);
    Crystals nine(9);
    int changes = 0;
    auto subscription = nine.OnCurrencyAmountChanged.Subscribe([&](Currency&) { ++changes; });
    EXPECT_FALSE(nine.HasEnoughCurrency(10));
    EXPECT_FALSE(nine.SpendCurrency(10));
    // A negative price would be a gift.
    EXPECT_FALSE(nine.SpendCurrency(-5));
    EXPECT_EQ(nine.GetCurrencyAmount(), 9);
    // Refused spending must also stay silent, or listeners would redraw for nothing.
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace game
