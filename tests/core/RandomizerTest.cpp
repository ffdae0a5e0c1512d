/*
 * Checks the random helpers for repeatability, range limits and rough fairness. All draws come
 * from one shared generator, so the tests set a fixed seed first and their statistical checks then
 * see a repeatable sequence. The tolerances are wide compared with the expected scatter, but a
 * change in the number or order of draws still changes the values being checked.
 */
#include "game/core/Randomizer.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using game::Randomizer;

namespace {

// Advances the shared generator, so the result depends on the last seed and on anything drawn
// since. With a million possible values per draw, two lists of 20 are practically never equal by
// accident.
std::vector<int> Draws(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Randomizer::GetRandomNumber(0, 1000000));
    }
    return values;
}

} // namespace

TEST(Randomizer, SameSeedSameDraws) {
    Randomizer::SetSeed(42);
    const auto first = Draws(20);
    Randomizer::SetSeed(42);
    EXPECT_EQ(Draws(20), first);
    Randomizer::SetSeed(43);
    EXPECT_NE(Draws(20), first);
    // A fresh random seed leaves the fixed sequence behind.
    Randomizer::InitRandomSeed();
    const auto a = Draws(20);
    Randomizer::InitRandomSeed();
    EXPECT_NE(Draws(20), a);
}

TEST(Randomizer, IntegerRangeExcludesMaxAndCoversTheRest) {
    Randomizer::SetSeed(1);
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        ++counts[Randomizer::GetRandomNumber(0, 3)];
    }
    // Must come before the loop and stop the test: operator[] on a map inserts missing keys, so
    // the size would no longer tell which values were drawn.
    ASSERT_EQ(counts.size(), 3u);
    for (int value = 0; value < 3; ++value) {
        // Each value is expected 10000 times with a standard deviation of about 82, so 400 is
        // nearly five deviations.
        EXPECT_NEAR(counts[value], draws / 3, 400) << value;
    }
    EXPECT_EQ(Randomizer::GetRandomNumber(-5, -4), -5);
    EXPECT_THROW((void)Randomizer::GetRandomNumber(3, 3), std::invalid_argument);
    EXPECT_THROW((void)Randomizer::GetRandomNumber(4, 3), std::invalid_argument);
}

TEST(Randomizer, FloatRangeStaysInsideBothEnds) {
    Randomizer::SetSeed(2);
    // The starting values are crossed, low above the range and high below it, so the first draw
    // replaces both.
    float low = 10.0f;
    float high = 0.0f;
    double sum = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const float value = Randomizer::GetRandomNumber(1.0f, 4.0f);
        ASSERT_GE(value, 1.0f);
        ASSERT_LE(value, 4.0f);
        low = std::min(low, value);
        high = std::max(high, value);
        sum += value;
    }
    EXPECT_LT(low, 1.001f);
    EXPECT_GT(high, 3.999f);
    EXPECT_NEAR(sum / draws, 2.5, 0.02);
    // Equal ends are valid for floats, whereas the integer version excludes its maximum and must
    // refuse them.
    EXPECT_EQ(Randomizer::GetRandomNumber(2.5f, 2.5f), 2.5f); // an empty range has one value, both ends
    EXPECT_THROW((void)Randomizer::GetRandomNumber(1.0f, 0.5f), std::invalid_argument);
    EXPECT_THROW((void)Randomizer::GetRandomNumber(0.0f, std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
}

TEST(Randomizer, Decisions) {
    Randomizer::SetSeed(3);
    int coin = 0;
    int thirty = 0;
    int never = 0;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_TRUE(Randomizer::GetRandomDecision(1.0f));
        coin += Randomizer::GetRandomDecision() ? 1 : 0;
        thirty += Randomizer::GetRandomDecision(0.3f) ? 1 : 0;
        never += Randomizer::GetRandomDecision(-0.1f) ? 1 : 0;
    }
    // 40000 even tosses scatter by about 100 around 20000, so a margin of 500 tolerates chance but
    // not a skewed coin.
    EXPECT_NEAR(coin, draws / 2, 500);
    EXPECT_NEAR(thirty, draws * 3 / 10, 500);
    EXPECT_EQ(never, 0);
}

TEST(Randomizer, RandomElement) {
    Randomizer::SetSeed(4);
    // An empty container yields a default value of the element type, so a caller cannot tell it
    // from a real 0 or empty text.
    EXPECT_EQ(Randomizer::GetRandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(Randomizer::GetRandomElement(std::vector<std::string>{}), "");
    const std::array<std::string, 3> names{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(Randomizer::GetRandomElement(names));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST(Randomizer, NumberDivisibleByThirty) {
    Randomizer::SetSeed(5);
    std::set<unsigned> seen;
    for (int i = 0; i < 400; ++i) {
        seen.insert(Randomizer::GetRandomNumberDivisibleByThirty(0, 100));
    }
    // The maximum is included after being divided down: 100 / 30 gives 3, so 90 can be drawn.
    EXPECT_EQ(seen, (std::set<unsigned>{0, 30, 60, 90}));
    // Both ends are divided down first, so 31..59 can only give 30.
    EXPECT_EQ(Randomizer::GetRandomNumberDivisibleByThirty(31, 59), 30u);
    EXPECT_EQ(Randomizer::GetRandomNumberDivisibleByThirty(90, 90), 90u);
    EXPECT_THROW((void)Randomizer::GetRandomNumberDivisibleByThirty(60, 30), std::invalid_argument);
}
