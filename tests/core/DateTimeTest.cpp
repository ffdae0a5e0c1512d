/*
 * Exercises DateTime and TimeSpan, which count in ticks, and the Clock behind DateTime's current
 * time. Values go to ISO text and back, through zone conversion and through arithmetic. Tests that
 * depend on the local zone set one with ZoneScope, and the clock test ends by returning Clock to
 * system time, because both are process-wide state that later tests would see.
 */
#include "game/core/DateTime.h"

#include "game/core/Clock.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

// Runs a test in a named time zone and puts the process's zone back afterwards.
class ZoneScope {
public:
    // The old value is copied into a string because the setenv that follows may invalidate the
    // pointer from getenv. tzset makes the C library reread TZ, so that local conversions use the
    // new zone.
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            _old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was unset is removed again, not set to an empty text. As a destructor this
    // also runs when an exception leaves the test.
    ~ZoneScope() {
        if (_old)
            ::setenv("TZ", _old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Holds no value if TZ was not set at construction.
    std::optional<std::string> _old;
};

TEST(DateTimeTest, TheIsoTextRoundTripsEveryKindAndFraction) {
    struct Row {
        DateTime value;
        std::string text;
    };
    // A second has 10,000,000 ticks, so 2'500'000 ticks print as .25 and a single tick as
    // .0000001. Trailing zeros are dropped, and a whole second has no fraction.
    const DateTime base(2026, 12, 23, 18, 40, 5, DateTimeKind::Utc);
    const std::vector<Row> rows = {
        {DateTime(), "0001-01-01T00:00:00"},
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {base, "2026-12-23T18:40:05Z"},
        {base + TimeSpan(2'500'000), "2026-12-23T18:40:05.25Z"},
        {base + TimeSpan(1'234'567), "2026-12-23T18:40:05.1234567Z"},
        {base + TimeSpan(1), "2026-12-23T18:40:05.0000001Z"},
        {base + TimeSpan(1'000'000), "2026-12-23T18:40:05.1Z"},
        {(base + TimeSpan(5'000)).SpecifyKind(DateTimeKind::Unspecified), "2026-12-23T18:40:05.0005"},
        {DateTime(2024, 2, 29, 0, 0, 0), "2024-02-29T00:00:00"},
        {DateTime::MaxValue().SpecifyKind(DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.value.ToIsoString(), row.text);
        const DateTime back = DateTime::ParseIso(row.text);
        EXPECT_EQ(back.Ticks(), row.value.Ticks()) << row.text;
        // Ticks alone would miss a lost Z, since text without a suffix reads back as Unspecified.
        EXPECT_EQ(back.Kind(), row.value.Kind()) << row.text;
        EXPECT_EQ(back.ToIsoString(), row.text);
    }
}

TEST(DateTimeTest, LocalValuesCarryTheZoneOffsetOfTheirMoment) {
    ZoneScope berlin("Europe/Berlin");
    // Berlin is one hour ahead of UTC in January and two in July, so the offset has to come from
    // the converted date, not from the day the test runs.
    const DateTime winter = DateTime(2026, 1, 10, 12, 0, 0, DateTimeKind::Utc).ToLocalTime();
    const DateTime summer = DateTime(2026, 7, 10, 12, 0, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(winter.ToIsoString(), "2026-01-10T13:00:00+01:00");
    EXPECT_EQ(summer.ToIsoString(), "2026-07-10T14:00:00+02:00");
    EXPECT_EQ(summer.Kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToUniversalTime().ToIsoString(), "2026-07-10T12:00:00Z");

    // Another zone's offset names the same moment, which becomes this device's local time.
    const DateTime india = DateTime::ParseIso("2026-07-10T17:30:00.5+05:30");
    EXPECT_EQ(india.Kind(), DateTimeKind::Local);
    // 17:30:00.5 at +05:30 is 12:00:00.5 UTC, which is 14:00:00.5 in Berlin's summer.
    EXPECT_EQ(india.ToIsoString(), "2026-07-10T14:00:00.5+02:00");
    EXPECT_EQ(DateTime::ParseIso("2026-07-10T09:00:00-03:00").ToIsoString(), "2026-07-10T14:00:00+02:00");
    // The text a local value writes reads back as the same value.
    EXPECT_EQ(DateTime::ParseIso(summer.ToIsoString()).Ticks(), summer.Ticks());
}

TEST(DateTimeTest, MalformedTextsAreRefusedWithAReason) {
    // 2026 is not a leap year, so its February 29 is refused while that of 2024 passes above. The
    // last text is well formed, but its moment in UTC falls one hour before year 1.
    const std::vector<std::string> bad = {
        "",
        "2026-12-23",
        "2026-12-23 18:40:05",
        "2026-13-01T00:00:00",
        "2026-02-29T00:00:00",
        "2026-12-23T24:00:00",
        "2026-12-23T18:60:00",
        "2026-12-23T18:40:60",
        "0000-01-01T00:00:00",
        "2026-12-23T18:40:05.",
        "2026-12-23T18:40:05.12345678",
        "2026-12-23T18:40:05+1:00",
        "2026-12-23T18:40:05+15:00",
        "2026-12-23T18:40:05Zjunk",
        "2026-12-23T18:40:05z",
        " 2026-12-23T18:40:05",
        "0001-01-01T00:00:00+01:00", // before the first moment
    };
    for (const auto& text : bad) {
        EXPECT_THROW(DateTime::ParseIso(text), std::invalid_argument) << text;
        EXPECT_FALSE(DateTime::TryParseIso(text)) << text;
    }
    // EXPECT_THROW checks only the type, so the message is examined by hand here.
    try {
        DateTime::ParseIso("2026-12-23T18:40:05.12345678");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("more than seven fractional digits"), std::string::npos)
            << e.what();
    }
}

TEST(DateTimeTest, ArithmeticInTicksKeepsTheKindAndStaysInRange) {
    const DateTime start(2026, 12, 23, 18, 0, 0, DateTimeKind::Utc);
    const DateTime later = start + TimeSpan::FromHours(23.5);
    EXPECT_EQ(later.ToIsoString(), "2026-12-24T17:30:00Z");
    EXPECT_DOUBLE_EQ((later - start).TotalHours(), 23.5);
    EXPECT_DOUBLE_EQ((start - later).TotalHours(), -23.5);
    EXPECT_EQ(start.AddDays(9).ToIsoString(), "2027-01-01T18:00:00Z");
    // This fraction of a second is exactly one tick and must not round to zero.
    EXPECT_EQ(start.AddSeconds(0.0000001).Ticks() - start.Ticks(), 1);
    EXPECT_EQ((DateTime() + TimeSpan::FromHours(24)).ToIsoString(), "0001-01-02T00:00:00");
    EXPECT_EQ(start.Year(), 2026);
    EXPECT_EQ(start.Month(), 12);
    EXPECT_EQ(start.Day(), 23);
    EXPECT_EQ(start.Hour(), 18);

    EXPECT_THROW(DateTime() - TimeSpan(1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue() + TimeSpan(1), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 2, 30), std::out_of_range);
    // The result exceeds what 64 bits can count, so it must be caught before the double becomes an
    // integer.
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ToIsoString(), "1970-01-01T00:00:00Z");
}

TEST(DateTimeTest, TheGameClockCanBeStoppedAndMoved) {
    ZoneScope zone("Asia/Tokyo");
    Clock::Set(DateTime(2026, 12, 23, 18, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(Clock::IsStopped());
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), "2026-12-23T18:00:00Z");
    // Tokyo is nine hours ahead of UTC, so 18:00 reads 03:00 on the next day.
    EXPECT_EQ(DateTime::Now().ToIsoString(), "2026-12-24T03:00:00+09:00");
    Clock::Advance(TimeSpan::FromHours(1.5));
    EXPECT_EQ(Clock::UtcNow().ToIsoString(), "2026-12-23T19:30:00Z");
    // A local moment sets the same instant.
    Clock::Set(DateTime::ParseIso("2026-12-24T09:00:00+09:00"));
    EXPECT_EQ(Clock::UtcNow().ToIsoString(), "2026-12-24T00:00:00Z");

    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsStopped());
    const auto system = static_cast<std::int64_t>(std::time(nullptr));
    const auto unix = (Clock::UtcNow().Ticks() - DateTime::UNIX_EPOCH_TICKS) / TimeSpan::TICKS_PER_SECOND;
    // std::time counts whole seconds and time passes between the two readings, hence the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(unix), static_cast<double>(system), 2.0);
    // A running clock is shifted.
    Clock::Advance(TimeSpan::FromDays(3));
    EXPECT_NEAR((Clock::UtcNow() - DateTime::FromUnixSeconds(std::time(nullptr))).TotalDays(), 3.0, 0.001);
    // Drops the three-day shift, which would otherwise stay in the clock for later tests.
    Clock::UseSystemClock();
}

} // namespace
} // namespace game
