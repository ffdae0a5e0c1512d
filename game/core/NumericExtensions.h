#pragma once
// Number and time texts as players see them: clock times, grouped thousands, percentages, short decimals.
#include <cstdint>
#include <string>

namespace game::NumericExtensions {

// "HH:MM:SS" from whole seconds; hours grow past 99 when needed.
std::string ConvertToTimeStringHMSFormat(std::uint32_t seconds);
// "MM:SS" from whole seconds; minutes grow past 59 when needed.
std::string ConvertToTimeStringMSFormat(std::uint32_t seconds);
// "MM:SS" below one hour, "HH:MM:SS" from one hour on.
std::string ConvertToTimeStringAuto(std::uint32_t seconds);
// "MM:SS:mmm" from fractional seconds. Negative, non-finite or absurdly large input (2^64 ms and more)
// is std::invalid_argument.
std::string ConvertToTimeStringMSMSFormat(float seconds);

// Digits grouped by three with a space between groups: 1234567 -> "1 234 567", -1234 -> "-1 234".
std::string ConvertToThousandsFormat(std::int64_t number);

// The decimal text of number, filled on the left with '0' up to totalWidth characters (never cut).
// A negative width is std::invalid_argument.
std::string PadLeftWithZeros(int number, int totalWidth);

// 100 × number in the shortest form that reads back as the same float, then "%": 0.5 -> "50%".
std::string ToPercentString(float number);
std::string ToPercentString(double number);

// At most one decimal, a point as separator, a trailing ".0" dropped: 2.25 -> "2.3", 3.0 -> "3".
// Rounds the number's seven significant digits half away from zero.
std::string ConvertToString(float number);

// 100 × number rounded to the nearest integer (halves to the even neighbour), then divided by 100.
float ToTwoDecimalPlaces(float number);

} // namespace game::NumericExtensions
