#pragma once
// A date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00, with its kind: universal
// time, the device's local time, or unspecified (a value that says nothing about its zone, such as the
// unset date).
//
// The saved text is the round-trip ISO form: "2026-12-23T18:40:05.25Z". Seconds carry up to seven
// fractional digits with trailing zeros dropped (none at all for a whole second), then "Z" for universal
// time, the local offset ("+01:00") for local time, nothing for an unspecified value. The unset date is
// "0001-01-01T00:00:00". Parsing that text gives the same value back; a text with an offset is a moment
// that becomes local time of this device.
//
// Comparison and equality look at the ticks only, like arithmetic: kinds are not converted.
#include "game/core/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t MIN_TICKS = 0;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00, the Unix epoch.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // The unset date: 0001-01-01T00:00:00, unspecified.
    constexpr DateTime() = default;
    // Ticks outside MIN_TICKS..MAX_TICKS are std::out_of_range.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // A calendar date and time (proleptic Gregorian); an invalid one is std::out_of_range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MAX_TICKS); }

    // The game's clock (Clock.h): the current moment in universal and in local time.
    static DateTime UtcNow();
    static DateTime Now();

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    // The same ticks with another kind.
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // Ticks within the current second, 0..9 999 999.
    int SubSecondTicks() const;
    TimeSpan TimeOfDay() const;

    // Local values are converted through the device's time zone; unspecified values count as local
    // for ToUniversalTime and as universal for ToLocalTime, as a clock on the device would read them.
    // Results beyond the range are clamped to it.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The local zone's offset from universal time at this moment (this value read as universal time).
    static TimeSpan LocalOffsetAt(std::int64_t utcTicks);

    // Seconds since the Unix epoch (a universal moment) and back.
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

    // Results outside the range are std::out_of_range; the kind is kept.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }

    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

    // The round-trip ISO text described above.
    std::string ToIsoString() const;
    // Reads that text exactly: "YYYY-MM-DDTHH:MM:SS", optionally "." and 1 to 7 digits, then "Z",
    // "+HH:MM", "-HH:MM" or nothing. Anything else is std::invalid_argument naming what is wrong.
    static DateTime ParseIso(std::string_view text);
    static std::optional<DateTime> TryParseIso(std::string_view text);

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace game
