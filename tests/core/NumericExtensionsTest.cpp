/*
 * Checks how numbers become display text: clock times, digit groups, zero padding, percentages and
 * short decimals, plus rounding to two places. The cases sit mostly at the edges where a format
 * changes shape, such as a full hour, a carry into a new digit or a negative value. The functions
 * are called with plain values and no setup, so each test stands alone.
 */
#include "game/core/NumericExtensions.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace game::NumericExtensions;

TEST(NumericExtensions, TimeTexts) {
    // The automatic format changes at one hour: 3599 seconds still reads 59:59, while 3600 gains
    // an hours field. In the millisecond format 61.25 splits into 1 minute, 1 second and 250
    // milliseconds, the last part padded to three digits, as 0.007 shows.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {ConvertToTimeStringHMSFormat(0), "00:00:00"},
        {ConvertToTimeStringHMSFormat(59), "00:00:59"},
        {ConvertToTimeStringHMSFormat(3661), "01:01:01"},
        {ConvertToTimeStringHMSFormat(86399), "23:59:59"},
        {ConvertToTimeStringHMSFormat(360000), "100:00:00"}, // hours are never cut to two digits
        {ConvertToTimeStringMSFormat(0), "00:00"},
        {ConvertToTimeStringMSFormat(61), "01:01"},
        {ConvertToTimeStringMSFormat(7200), "120:00"}, // minutes run past 59
        {ConvertToTimeStringAuto(3599), "59:59"},
        {ConvertToTimeStringAuto(3600), "01:00:00"},
        {ConvertToTimeStringMSMSFormat(61.25f), "01:01:250"},
        {ConvertToTimeStringMSMSFormat(0.0f), "00:00:000"},
        {ConvertToTimeStringMSMSFormat(0.007f), "00:00:007"},
        {ConvertToTimeStringMSMSFormat(125.5f), "02:05:500"},
    };
    for (const auto& [actual, expected] : rows) {
        EXPECT_EQ(actual, expected);
    }
    EXPECT_THROW((void)ConvertToTimeStringMSMSFormat(-1.0f), std::invalid_argument);
    // NaN compares false with everything, so a check for values below zero alone would let it
    // through.
    EXPECT_THROW((void)ConvertToTimeStringMSMSFormat(std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    // Finite but too long to count in milliseconds: refused instead of overflowing the conversion.
    EXPECT_THROW((void)ConvertToTimeStringMSMSFormat(1e30f), std::invalid_argument);
    EXPECT_THROW((void)ConvertToTimeStringMSMSFormat(std::numeric_limits<float>::max()),
                 std::invalid_argument);
}

TEST(NumericExtensions, ThousandsGroupedBySpaces) {
    // Groups of three are counted from the right and the sign takes no part, so -999 gets no
    // space. The smallest 64-bit value is listed because its magnitude is one more than the
    // largest positive one, and simply negating it would overflow.
    const std::vector<std::pair<std::int64_t, std::string>> rows = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {-999, "-999"},
        {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
    };
    for (const auto& [number, expected] : rows) {
        EXPECT_EQ(ConvertToThousandsFormat(number), expected) << number;
    }
}

// The length is a minimum: longer numbers are kept whole, and a length of 0 adds nothing. Only a
// negative length is an error.
TEST(NumericExtensions, PadLeftWithZeros) {
    EXPECT_EQ(PadLeftWithZeros(7, 2), "07");
    EXPECT_EQ(PadLeftWithZeros(123, 2), "123");
    EXPECT_EQ(PadLeftWithZeros(0, 3), "000");
    EXPECT_EQ(PadLeftWithZeros(5, 0), "5");
    EXPECT_EQ(PadLeftWithZeros(-5, 3), "0-5"); // the text as a whole is padded, sign included
    EXPECT_THROW((void)PadLeftWithZeros(1, -1), std::invalid_argument);
}

TEST(NumericExtensions, PercentTexts) {
    EXPECT_EQ(ToPercentString(0.5f), "50%");
    EXPECT_EQ(ToPercentString(0.0f), "0%");
    EXPECT_EQ(ToPercentString(0.123f), "12.3%");
    EXPECT_EQ(ToPercentString(1.0), "100%");
    EXPECT_EQ(ToPercentString(-0.25), "-25%");
}

TEST(NumericExtensions, AtMostOneDecimal) {
    // Halves round away from zero here, so 2.25 gives 2.3 and -2.25 gives -2.3. A decimal that
    // rounds to zero is dropped, as when 9.96 becomes 10, and -0.04 loses its sign too. The value
    // 1e10 does not fit in 32 bits, so going through a 32-bit integer would break the last row.
    const std::vector<std::pair<float, std::string>> rows = {
        {3.0f, "3"},   {2.25f, "2.3"},  {0.15f, "0.2"},          {0.05f, "0.1"},         {0.04f, "0"},
        {9.96f, "10"}, {99.95f, "100"}, {-2.25f, "-2.3"},        {-0.04f, "0"},          {1.5f, "1.5"},
        {0.0f, "0"},   {10.0f, "10"},   {1234567.0f, "1234567"}, {1e10f, "10000000000"},
    };
    for (const auto& [number, expected] : rows) {
        EXPECT_EQ(ConvertToString(number), expected) << number;
    }
}

TEST(NumericExtensions, TwoDecimalPlacesRoundsHalvesToEven) {
    // Unlike the text conversion above, halves go to the even neighbour. 0.125 and 0.375 are exact
    // in binary, so they are true halves: 12.5 hundredths become 12 and 37.5 become 38. The
    // comparison allows a few units in the last place, since values such as 3.14 have no exact
    // float form.
    const std::vector<std::pair<float, float>> rows = {
        {3.14159f, 3.14f}, {0.125f, 0.12f}, {0.375f, 0.38f}, {-0.125f, -0.12f},
        {2.5f, 2.5f},      {1.999f, 2.0f},  {0.0f, 0.0f},    {-1.006f, -1.01f},
    };
    for (const auto& [number, expected] : rows) {
        EXPECT_FLOAT_EQ(ToTwoDecimalPlaces(number), expected) << number;
    }
}
