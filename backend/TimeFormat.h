#pragma once
// UTC times as the API writes them: ISO 8601 with a Z.
#include <cstdint>
#include <optional>
#include <string>

namespace backend {

// "2026-12-23T18:54:49.123Z".
std::string FormatUtc(std::int64_t ms);
// The smallest date-time, which the API returns for "never".
inline constexpr const char* MIN_DATE_TIME = "0001-01-01T00:00:00Z";
// a / b rounded towards minus infinity (days and weeks before 1970 included).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b);
// Days since 1970-01-01 to a civil date and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(std::int64_t days, int& year, unsigned& month, unsigned& day);
// Parses "YYYY-MM-DDTHH:MM:SS[.fff]Z"; used by tests and tools.
std::optional<std::int64_t> ParseUtc(const std::string& text);

} // namespace backend
