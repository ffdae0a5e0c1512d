/*
 * Turns a single count of 100-nanosecond ticks into calendar fields, zone conversions and ISO
 * text, and back again. Calendar dates go through std::chrono day counts shifted by EPOCH_DAYS,
 * while the clock fields are plain remainders of the ticks. Range checks in the constructors and
 * in operator+ keep the count between MIN_TICKS and MAX_TICKS, so the accessors need no handling
 * of negative values. Zone conversion rests on LocalOffsetAt, which ToIsoString and ParseIso reach
 * through ToUniversalTime and ToLocalTime. Parsing walks the text once with an IsoReader and
 * reports malformed input as std::invalid_argument.
 */
#include "game/core/DateTime.h"

#include "game/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace game {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EPOCH_DAYS = DateTime::UNIX_EPOCH_TICKS / TimeSpan::TICKS_PER_DAY;

// Day 0 is 0001-01-01, so 1970-01-01 gives 0 + 719162.
std::int64_t DaysFromCivil(int y, int m, int d) {
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years: 2000-02-29 passes, 1900-02-29 throws.
    if (!date.ok())
        throw std::out_of_range(fmt::format("DateTime: {:04}-{:02}-{:02} is not a date", y, m, d));
    return sys_days(date).time_since_epoch().count() + EPOCH_DAYS;
}

year_month_day CivilFromTicks(std::int64_t ticks) {
    // Truncating division is enough because ticks are never negative here. Ticks 0 give day
    // -719162 of the Unix count, which is 0001-01-01.
    const auto days = static_cast<int>(ticks / TimeSpan::TICKS_PER_DAY - EPOCH_DAYS);
    return year_month_day(sys_days(std::chrono::days(days)));
}

// Lets a zone offset stop at the limit where the constructor would throw: 0001-01-01T00:00 local
// at +01:00 lies one hour below MIN_TICKS and becomes 0.
std::int64_t Clamp(std::int64_t ticks) {
    return std::clamp(ticks, DateTime::MIN_TICKS, DateTime::MAX_TICKS);
}

// Floor division, so moments before the epoch map to the second they lie in.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // -1 / 10 truncates to 0 with a remainder, so 1 is subtracted and the result is -1; the exact
    // -20 / 10 stays -2.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    // The remainders taken by the accessors rely on this bound: negative ticks would give negative
    // hours and minutes.
    if (ticks < MIN_TICKS || ticks > MAX_TICKS)
        throw std::out_of_range("DateTime: the ticks lie outside 0001-01-01 to 9999-12-31");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _kind(kind) {
    if (year < 1 || year > 9999)
        throw std::out_of_range(fmt::format("DateTime: the year {} lies outside 1 to 9999", year));
    // Second 60, a leap second, is refused.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range(
            fmt::format("DateTime: {:02}:{:02}:{:02} is not a time of day", hour, minute, second));
    _ticks = DaysFromCivil(year, month, day) * TimeSpan::TICKS_PER_DAY + hour * TimeSpan::TICKS_PER_HOUR +
             minute * TimeSpan::TICKS_PER_MINUTE + second * TimeSpan::TICKS_PER_SECOND;
}

DateTime DateTime::UtcNow() {
    return Clock::UtcNow();
}

DateTime DateTime::Now() {
    return Clock::Now();
}

// Converts the whole date on each call; code that needs year, month and day together can convert
// once, as ToIsoString does.
int DateTime::Year() const {
    return static_cast<int>(CivilFromTicks(_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilFromTicks(_ticks).day()));
}
// % and / run left to right, so whole days are dropped before the rest is cut to hours.
int DateTime::Hour() const {
    return static_cast<int>(_ticks % TimeSpan::TICKS_PER_DAY / TimeSpan::TICKS_PER_HOUR);
}
// A day is a whole number of hours, so the remainder by one hour removes the date as well.
int DateTime::Minute() const {
    return static_cast<int>(_ticks % TimeSpan::TICKS_PER_HOUR / TimeSpan::TICKS_PER_MINUTE);
}
int DateTime::Second() const {
    return static_cast<int>(_ticks % TimeSpan::TICKS_PER_MINUTE / TimeSpan::TICKS_PER_SECOND);
}
// Truncates: 2,599,999 ticks within the second give 259.
int DateTime::Millisecond() const {
    return static_cast<int>(_ticks % TimeSpan::TICKS_PER_SECOND / TimeSpan::TICKS_PER_MILLISECOND);
}
int DateTime::SubSecondTicks() const {
    return static_cast<int>(_ticks % TimeSpan::TICKS_PER_SECOND);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(_ticks % TimeSpan::TICKS_PER_DAY);
}

// Takes raw ticks because ToUniversalTime passes an estimate that may lie just outside the range
// of a DateTime.
TimeSpan DateTime::LocalOffsetAt(std::int64_t utcTicks) {
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks - UNIX_EPOCH_TICKS, TimeSpan::TICKS_PER_SECOND));
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return TimeSpan();
    // tm_gmtoff counts seconds east of Greenwich, daylight saving included, so zones to the west
    // give a negative span.
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TICKS_PER_SECOND);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc)
        return *this;
    // The offset of the wall time read as universal, then corrected once: right everywhere but in the
    // hour a clock is set back, where either reading is a valid answer.
    const std::int64_t guess = _ticks - LocalOffsetAt(_ticks).Ticks();
    // With a change from +01:00 to +02:00 at 01:00 universal, wall time 01:30 is first read with
    // +02:00, giving the guess 23:30; the offset there is +01:00, so the result is 00:30.
    return DateTime(Clamp(_ticks - LocalOffsetAt(guess).Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local)
        return *this;
    // One lookup is enough, since the ticks already stand for the universal moment that
    // LocalOffsetAt expects.
    return DateTime(Clamp(_ticks + LocalOffsetAt(_ticks).Ticks()), DateTimeKind::Local);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    std::int64_t ticks = 0;
    // Catches 64-bit overflow before the constructor checks the range: 10^12 seconds would need
    // 10^19 ticks. The kind is only a label here and shifts nothing.
    if (__builtin_mul_overflow(seconds, TimeSpan::TICKS_PER_SECOND, &ticks) ||
        __builtin_add_overflow(ticks, UNIX_EPOCH_TICKS, &ticks))
        throw std::out_of_range("DateTime: the moment lies outside 0001-01-01 to 9999-12-31");
    return DateTime(ticks, kind);
}

DateTime DateTime::operator+(TimeSpan span) const {
    std::int64_t ticks = 0;
    // The overflow test must come first, as a wrapped sum could land inside the range.
    if (__builtin_add_overflow(_ticks, span.Ticks(), &ticks) || ticks < MIN_TICKS || ticks > MAX_TICKS)
        throw std::out_of_range("DateTime: the result lies outside 0001-01-01 to 9999-12-31");
    return DateTime(ticks, _kind);
}

DateTime DateTime::operator-(TimeSpan span) const {
    return *this + (-span);
}

std::string DateTime::ToIsoString() const {
    const year_month_day date = CivilFromTicks(_ticks);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   Hour(), Minute(), Second());
    if (const int fraction = SubSecondTicks(); fraction != 0) {
        // Padding to seven digits keeps the decimal place: 50,000 ticks become "0050000", then
        // "005" once the zeros are trimmed.
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    switch (_kind) {
    case DateTimeKind::Utc:
        text += 'Z';
        break;
    case DateTimeKind::Local: {
        // The offset of the moment this wall time stands for, in whole minutes.
        const std::int64_t minutes = (_ticks - ToUniversalTime().Ticks()) / TimeSpan::TICKS_PER_MINUTE;
        // Sign and size are split so that -210 minutes print as "-03:30". A zero offset prints
        // "+00:00", which keeps local time distinct from "Z".
        const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
        text += fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
        break;
    }
    case DateTimeKind::Unspecified:
        break;
    }
    return text;
}

namespace {

// A cursor over the text that moves only past characters it has matched, so Fail points at the
// offending one. It holds a view, so the text must outlive the reader.
class IsoReader {
public:
    explicit IsoReader(std::string_view text) : _text(text) {}

    int Digits(int count, const char* what) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (_at >= _text.size() || _text[_at] < '0' || _text[_at] > '9')
                Fail(fmt::format("expected {} digits of the {}", count, what));
            value = value * 10 + (_text[_at++] - '0');
        }
        return value;
    }
    void Expect(char c, const char* what) {
        if (_at >= _text.size() || _text[_at] != c)
            Fail(fmt::format("expected '{}' {}", c, what));
        ++_at;
    }
    bool Accept(char c) {
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return _at == _text.size(); }
    // The '\0' at the end matches no digit or sign, so callers need no separate end test.
    char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }
    bool PeekDigit() const { return Peek() >= '0' && Peek() <= '9'; }
    // Quotes at most 40 characters of the input and counts positions from 1.
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::invalid_argument(fmt::format("\"{}\" is not a date-time: {} at position {}",
                                                std::string(_text.substr(0, 40)), why, _at + 1));
    }

private:
    std::string_view _text;
    std::size_t _at = 0;
};

} // namespace

DateTime DateTime::ParseIso(std::string_view text) {
    IsoReader in(text);
    const int y = in.Digits(4, "year");
    in.Expect('-', "after the year");
    const int mo = in.Digits(2, "month");
    in.Expect('-', "after the month");
    const int d = in.Digits(2, "day");
    in.Expect('T', "between the date and the time");
    const int h = in.Digits(2, "hour");
    in.Expect(':', "after the hour");
    const int mi = in.Digits(2, "minutes");
    in.Expect(':', "after the minutes");
    const int s = in.Digits(2, "seconds");
    std::int64_t fraction = 0;
    if (in.Accept('.')) {
        if (!in.PeekDigit())
            in.Fail("expected fractional digits");
        int count = 0;
        while (in.PeekDigit()) {
            // Tested before the digit is consumed, so the reported position is that of the eighth
            // digit.
            if (++count > 7)
                in.Fail("more than seven fractional digits");
            fraction = fraction * 10 + in.Digits(1, "fraction");
        }
        // Scales to ticks: ".25" reads as 25 with count 2, and five more zeros make 2,500,000.
        for (; count < 7; ++count)
            fraction *= 10;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetMinutes = 0;
    if (in.Accept('Z')) {
        kind = DateTimeKind::Utc;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
        // Accept also consumes the sign; the comma expression takes the '+' and yields 1.
        const int sign = in.Accept('-') ? -1 : (in.Accept('+'), 1);
        const int oh = in.Digits(2, "offset hours");
        in.Expect(':', "in the offset");
        const int om = in.Digits(2, "offset minutes");
        if (oh > 14 || om > 59 || (oh == 14 && om > 0))
            in.Fail("the offset lies outside -14:00 to +14:00");
        offsetMinutes = sign * (oh * 60 + om);
        kind = DateTimeKind::Local;
    }
    if (!in.AtEnd())
        in.Fail("unexpected text after the date-time");

    DateTime wall;
    try {
        // An impossible value such as month 13 throws std::out_of_range, which is rethrown through
        // Fail so that callers see one exception type.
        wall = DateTime(y, mo, d, h, mi, s) + TimeSpan(fraction);
    } catch (const std::out_of_range& e) {
        in.Fail(e.what());
    }
    if (kind != DateTimeKind::Local)
        return wall.SpecifyKind(kind);
    // A moment given with its offset: the same moment in this device's local time.
    const std::int64_t utc = wall.Ticks() - offsetMinutes * TimeSpan::TICKS_PER_MINUTE;
    // Checked here because the constructor would throw std::out_of_range, which TryParseIso does
    // not catch.
    if (utc < MIN_TICKS || utc > MAX_TICKS)
        in.Fail("the moment lies outside 0001-01-01 to 9999-12-31");
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// Only std::invalid_argument becomes an empty result; other exceptions, such as a failed
// allocation, pass through.
std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
    try {
        return ParseIso(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

} // namespace game
