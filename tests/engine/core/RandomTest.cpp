/*
 * Checks random draws and generated identifiers by drawing many times and testing what must hold
 * for each result: bounds, coverage, spread and form. Integer ranges leave out their upper end and
 * float ranges include both. The generator's state is shared by its static functions and reset by
 * InitState, so the seed test sets it again before each run of draws.
 */
#include "engine/core/Random.h"

#include "engine/core/Uuid.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

struct IntRange {
    int min;
    int maxExclusive;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

// The widest range tried holds 7 values, -3 to 3, so 2000 draws leave practically no chance of
// missing one.
TEST_P(RandomIntRangeTest, StaysInsideAndReachesEveryValue) {
    const auto [min, max] = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(max - min));
}

// The range from -5 to -4 can give just -5. The last range ends at the largest int, where adding 1
// to the upper end would overflow.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 3}, IntRange{-5, -4}, IntRange{0, 2}, IntRange{-3, 4},
                                           IntRange{std::numeric_limits<int>::max() - 2,
                                                    std::numeric_limits<int>::max()}));

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(-1.0f, 4.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 4.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    // Uniform over the whole interval, not squeezed into part of it.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

TEST(RandomTest, BadRangesAreArgumentErrors) {
    EXPECT_THROW(Random::Range(3, 3), std::invalid_argument);
    EXPECT_THROW(Random::Range(4, 1), std::invalid_argument);
    EXPECT_THROW(Random::Range(1.0f, 0.5f), std::invalid_argument);
    EXPECT_THROW(Random::Range(0.0f, std::numeric_limits<float>::infinity()), std::invalid_argument);
    // Comparisons with NaN are false, so a check for min > max alone would let it through.
    EXPECT_THROW(Random::Range(std::numeric_limits<float>::quiet_NaN(), 1.0f), std::invalid_argument);
}

TEST(RandomTest, SameSeedGivesSameDraws) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
        return out;
    };
    Random::InitState(1234);
    const auto first = draw();
    // Without a new seed the second run would go on from where the first stopped.
    Random::InitState(1234);
    EXPECT_EQ(draw(), first);
    Random::InitState(1235);
    EXPECT_NE(draw(), first);
}

TEST(UuidTest, NewGuidIsCanonicalRandomAndUnique) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto id = Uuid::NewGuid();
        ASSERT_TRUE(Uuid::IsCanonical(id)) << id;
        // Groups of 8, 4, 4, 4 and 12 digits with hyphens between them put the third group at
        // index 14 (8+1+4+1) and the fourth at 19.
        EXPECT_EQ(id[14], '4') << "version 4 (random): " << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << "RFC 4122 variant: " << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(UuidTest, IsCanonicalRejectsOtherForms) {
    // In turn: empty, upper case, no hyphens, braces, one digit short, an underscore for a hyphen,
    // and a letter that is no hex digit. The last two have the right length, so a length check
    // alone would pass them.
    for (const char* text :
         {"", "3F2504E0-4F89-41D3-9A0C-0305E82C3301", "3f2504e04f8941d39a0c0305e82c3301",
          "{3f2504e0-4f89-41d3-9a0c-0305e82c3301}", "3f2504e0-4f89-41d3-9a0c-0305e82c330",
          "3f2504e0-4f89-41d3-9a0c_0305e82c3301", "3f2504e0-4f89-41d3-9a0c-0305e82c330g"}) {
        EXPECT_FALSE(Uuid::IsCanonical(text)) << text;
    }
    EXPECT_TRUE(Uuid::IsCanonical("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
}

} // namespace
} // namespace engine
