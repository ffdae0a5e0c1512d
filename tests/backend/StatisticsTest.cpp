// Versions and resets of the period boards, the window arithmetic, and the API's time format.
#include "backend/Statistics.h"

#include "backend/Store.h"
#include "backend/TimeFormat.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

// Checks the period boards' version numbers and reset times, the placing of a window of rows on a
// board, and the reading and writing of UTC times. Moments are written as text and turned into
// milliseconds by this helper, so the version tests lean on the parser that the last test checks.
// The text must parse, because the result is dereferenced unchecked.
std::int64_t At(const char* text) {
    return *ParseUtc(text);
}

TEST(Statistics, VersionsTurnAtUtcMidnightMondayAndTheFirst) {
    struct Case {
        ResetPeriod Period;
        const char* Last; // the last moment of a version
        const char* Next; // the first moment of the next
    };
    // Each pair lies one millisecond apart across a boundary. 1970-01-01 was a Thursday, so weeks
    // counted in sevens from the epoch itself would miss the Monday of 1970-01-05.
    const Case cases[] = {
        {ResetPeriod::Daily, "2026-12-23T23:59:59.999Z", "2026-12-24T00:00:00Z"},
        {ResetPeriod::Daily, "2028-02-29T23:59:59.999Z", "2028-03-01T00:00:00Z"},
        {ResetPeriod::Weekly, "2026-12-27T23:59:59.999Z", "2026-12-28T00:00:00Z"}, // Sunday to Monday
        {ResetPeriod::Weekly, "1970-01-04T23:59:59.999Z", "1970-01-05T00:00:00Z"},
        {ResetPeriod::Monthly, "2026-12-31T23:59:59.999Z", "2027-01-01T00:00:00Z"},
        {ResetPeriod::Monthly, "2028-02-29T23:59:59.999Z", "2028-03-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        const auto before = Statistics::VersionAt(c.Period, At(c.Last));
        const auto after = Statistics::VersionAt(c.Period, At(c.Next));
        EXPECT_EQ(after, before + 1) << c.Last;
        // The end of one version and the start of the next must be the same instant, with no gap
        // or overlap.
        EXPECT_EQ(Statistics::NextResetMs(c.Period, before), At(c.Next)) << c.Last;
        EXPECT_EQ(Statistics::VersionStartMs(c.Period, after), At(c.Next)) << c.Last;
    }
    // A week holds seven days; the board that never resets has one version.
    EXPECT_EQ(Statistics::VersionAt(ResetPeriod::Weekly, At("2026-12-21T00:00:00Z")),
              Statistics::VersionAt(ResetPeriod::Weekly, At("2026-12-27T23:59:59Z")));
    EXPECT_EQ(Statistics::VersionAt(ResetPeriod::Never, At("2026-12-21T00:00:00Z")), 0);
    EXPECT_FALSE(Statistics::NextResetMs(ResetPeriod::Never, 0));
    // Fatal on null, since the next line dereferences the pointer.
    ASSERT_NE(Statistics::Find("RankingScore_Weekly"), nullptr);
    EXPECT_EQ(Statistics::Find("RankingScore_Weekly")->Period, ResetPeriod::Weekly);
    EXPECT_EQ(Statistics::Find("rankingscore"), nullptr);
}

TEST(Statistics, WindowsAreCentredAndShiftedInsideTheBoard) {
    struct Case {
        std::int64_t Size, Position;
        int Count;
        std::int64_t Start;
    };
    // Position 50 with 11 rows starts at 50 - 5 = 45; position 99 would start at 94 but is pulled
    // back to 100 - 11 = 89. An even count puts the extra row after the player: 50 with 4 rows
    // starts at 49.
    const Case cases[] = {
        {100, 50, 11, 45}, {100, 0, 11, 0}, {100, 3, 11, 0},  {100, 99, 11, 89},
        {100, 95, 11, 89}, {5, 2, 11, 0},   {100, 50, 1, 50}, {100, 50, 4, 49},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowStart(c.Size, c.Position, c.Count), c.Start)
            << c.Size << " " << c.Position << " " << c.Count;
}

TEST(TimeFormat, WritesAndReadsUtcWithAZ) {
    EXPECT_EQ(FormatUtc(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(FormatUtc(At("2016-02-03T08:02:29.864Z")), "2016-02-03T08:02:29.864Z");
    EXPECT_EQ(At("2016-09-30T15:00:00Z"), At("2016-09-30T15:00:00.000Z"));
    // The fraction is a decimal part of a second, so .5 means 500 ms, not 5.
    EXPECT_EQ(At("2016-09-30T15:00:00.5Z") - At("2016-09-30T15:00:00Z"), 500);
    for (const char* bad :
         {"2016-09-30 15:00:00Z", "2016-09-30T15:00:00", "2016-13-30T15:00:00Z", "yesterday"})
        EXPECT_FALSE(ParseUtc(bad)) << bad;
}

} // namespace
} // namespace backend
