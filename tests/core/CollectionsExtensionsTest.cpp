/*
 * Checks the collection helpers on small literal inputs, with edge cases beside the ordinary ones:
 * empty containers, absent items and indexes past the end. Some tests change one list step by
 * step, so an expectation there depends on the calls above it. The two random tests seed
 * Randomizer first, then check which elements come out and how often each outcome appears over
 * many draws, within a tolerance.
 */
#include "game/core/CollectionsExtensions.h"

#include "game/core/Randomizer.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace game;
using namespace game::CollectionsExtensions;

TEST(CollectionsExtensions, IsNullOrEmpty) {
    const std::vector<int> empty;
    const std::vector<int> one{1};
    const std::array<int, 0> noElements{};
    EXPECT_TRUE(IsNullOrEmpty(empty));
    EXPECT_FALSE(IsNullOrEmpty(one));
    EXPECT_TRUE(IsNullOrEmpty(noElements));
    // A bare nullptr carries no container type, so the cast supplies one; a null pointer counts as
    // empty.
    EXPECT_TRUE(IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_FALSE(IsNullOrEmpty(&one));
}

TEST(CollectionsExtensions, GetNextItem) {
    const std::vector<std::string> list{"a", "b", "c", "b"};
    EXPECT_EQ(GetNextItem(list, std::string("a")), "b");
    EXPECT_EQ(GetNextItem(list, std::string("b")), "c");  // after the first occurrence
    EXPECT_EQ(GetNextItem(list, std::string("zz")), "a"); // absent: the first element
    EXPECT_EQ(GetNextItem(std::vector<int>{4, 5}, 5), 0); // last: the default
    EXPECT_EQ(GetNextItem(std::vector<int>{}, 5), 0);
}

TEST(CollectionsExtensions, RemoveAndGet) {
    std::vector<int> list{10, 20, 30, 40};
    EXPECT_EQ(RemoveAndGetItem(list, 1), 20);
    EXPECT_EQ(list, (std::vector<int>{10, 30, 40}));
    // Three elements remain, so index 3 is one past the end. The size check below shows that the
    // failed call removed nothing.
    EXPECT_THROW((void)RemoveAndGetItem(list, 3), std::out_of_range);
    EXPECT_EQ(list.size(), 3u);

    EXPECT_TRUE(RemoveAndGetItems(list, 0).empty());
    EXPECT_EQ(list, (std::vector<int>{10, 30, 40}));
    // Items come off the front in order: taking 2 from {10, 30, 40} leaves {40} for the next call.
    EXPECT_EQ(RemoveAndGetItems(list, 2), (std::vector<int>{10, 30}));
    EXPECT_EQ(list, (std::vector<int>{40}));
    EXPECT_EQ(RemoveAndGetItems(list, 5), (std::vector<int>{40})); // at most the whole list
    EXPECT_TRUE(list.empty());
}

TEST(CollectionsExtensions, IndexOfAndUpdateItem) {
    const std::array<int, 5> array{3, 8, 5, 8, 1};
    EXPECT_EQ(IndexOf(array, [](int v) { return v > 4; }), 1);
    EXPECT_EQ(IndexOf(array, [](int v) { return v > 100; }), -1);
    EXPECT_EQ(IndexOf(std::vector<int>{}, [](int) { return true; }), -1);

    std::vector<int> list{1, 2, 3, 2};
    UpdateItem(list, 2, 9);
    EXPECT_EQ(list, (std::vector<int>{1, 9, 3, 2})); // only the first occurrence
    UpdateItem(list, 42, 0);
    EXPECT_EQ(list, (std::vector<int>{1, 9, 3, 2}));
}

TEST(CollectionsExtensions, SumArrayValues) {
    const std::array<int, 4> array{1, 2, 3, 4};
    EXPECT_EQ(SumArrayValues(array, 0), 1);
    // The index is inclusive: elements 0 to 2 give 1 + 2 + 3 = 6.
    EXPECT_EQ(SumArrayValues(array, 2), 6);
    EXPECT_EQ(SumArrayValues(array, 3), 10);
    EXPECT_EQ(SumArrayValues(array, 99), 10); // capped at the last index
    EXPECT_EQ(SumArrayValues(array, -1), 0);
    EXPECT_EQ(SumArrayValues({}, 3), 0);
}

TEST(CollectionsExtensions, ShuffleKeepsElementsAndIsUniform) {
    Randomizer::SetSeed(7);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7};
    Shuffle(list);
    // Comparing a sorted copy shows that no element was lost or duplicated, whatever order came
    // out.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // Every one of the 6 orders of three elements comes out about equally often.
    std::map<std::vector<int>, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> three{1, 2, 3};
        Shuffle(three);
        ++counts[three];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // Each order is expected 10000 times with a standard deviation of about 91, so 500 leaves
        // room for chance. Swapping each position with any of the three would give about 8889 or
        // 11111 and fail.
        EXPECT_NEAR(count, draws / 6, 500) << order[0] << order[1] << order[2];
    }

    std::vector<int> none;
    Shuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST(CollectionsExtensions, GetRandomElementsAreDistinctAndUniform) {
    Randomizer::SetSeed(11);
    const std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto picked = GetRandomElements(list, 4);
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 4u);
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(GetRandomElements(list, 50).size(), 10u);
    EXPECT_TRUE(GetRandomElements(list, 0).empty());

    // Each element is picked first about one time in ten.
    std::array<int, 10> firsts{};
    const int draws = 50000;
    for (int i = 0; i < draws; ++i) {
        // The list holds each value at the index equal to it, so the picked value serves as the
        // counter's index.
        ++firsts[static_cast<std::size_t>(GetRandomElements(list, 3).front())];
    }
    for (int count : firsts) {
        // 5000 are expected with a standard deviation of about 67, so 400 is roughly six
        // deviations.
        EXPECT_NEAR(count, draws / 10, 400);
    }
}
