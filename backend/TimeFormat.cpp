/*
 * Converts between milliseconds since 1970, civil dates and ISO text without the system's time
 * zone functions. FormatUtc and ParseUtc handle the time of day themselves and leave the calendar
 * to CivilFromDays and DaysFromCivil, which are inverses for valid dates.
 */
#include "backend/TimeFormat.h"

#include <cstdio>
#include <fmt/format.h>

namespace backend {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division truncates towards zero: -1 / 7 is 0 with a remainder, so 1 is taken off,
    // while the exact -7 / 7 stays -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    // Years run from March here, which puts the leap day last, where it shifts no other month.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t days, int& year, unsigned& month, unsigned& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing: the era's last day, 146096, becomes 145999 and
    // gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string FormatUtc(std::int64_t ms) {
    const std::int64_t days = FloorDiv(ms, 86'400'000);
    const std::int64_t inDay = ms - days * 86'400'000;
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    const auto secs = inDay / 1000;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", y, m, d, secs / 3600, secs / 60 % 60,
                       secs % 60, inDay % 1000);
}

std::optional<std::int64_t> ParseUtc(const std::string& text) {
    int y, mo, d, h, mi, s, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
        return std::nullopt;
    std::int64_t ms = 0;
    std::size_t i = static_cast<std::size_t>(used);
    if (i < text.size() && text[i] == '.') {
        int digits = 0;
        // Digits after the third are skipped and missing ones padded: ".5" is 500 ms, ".1239" is
        // 123 ms.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            if (digits < 3)
                ms = ms * 10 + (text[i] - '0');
        for (; digits < 3; ++digits)
            ms *= 10;
    }
    if (i + 1 != text.size() || text[i] != 'Z')
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    const auto days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    return ((days * 24 + h) * 60 + mi) * 60'000 + s * 1000 + ms;
}

} // namespace backend
