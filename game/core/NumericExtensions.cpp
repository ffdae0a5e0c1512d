#include "game/core/NumericExtensions.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace game::NumericExtensions {

std::string ConvertToTimeStringHMSFormat(std::uint32_t seconds) {
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t minutes = (seconds - 3600 * hours) / 60;
    const std::uint32_t rest = seconds - 3600 * hours - 60 * minutes;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
}

std::string ConvertToTimeStringMSFormat(std::uint32_t seconds) {
    const std::uint32_t minutes = seconds / 60;
    return fmt::format("{:02}:{:02}", minutes, seconds - 60 * minutes);
}

std::string ConvertToTimeStringAuto(std::uint32_t seconds) {
    return seconds < 3600 ? ConvertToTimeStringMSFormat(seconds) : ConvertToTimeStringHMSFormat(seconds);
}

std::string ConvertToTimeStringMSMSFormat(float seconds) {
    // The whole milliseconds must fit the unsigned 64-bit counters below; a larger time would make the
    // conversions undefined rather than merely wrong.
    constexpr float MILLIS_LIMIT = 18446744073709551616.0f; // 2^64
    if (!std::isfinite(seconds) || seconds < 0 || 1000.0f * seconds >= MILLIS_LIMIT) {
        throw std::invalid_argument(fmt::format(
            "ConvertToTimeStringMSMSFormat -- needs a finite time >= 0 below 2^64 ms, got {}", seconds));
    }
    // Float arithmetic on purpose: 61.25 must give 250 milliseconds, not 249.
    const auto minutes = static_cast<std::uint64_t>(std::floor(seconds / 60.0f));
    const auto rest = static_cast<std::uint64_t>(std::floor(seconds - 60.0f * static_cast<float>(minutes)));
    const auto millis = static_cast<std::uint64_t>(std::floor(1000.0f * seconds)) % 1000;
    return fmt::format("{:02}:{:02}:{:03}", minutes, rest, millis);
}

std::string ConvertToThousandsFormat(std::int64_t number) {
    // Work on the magnitude as unsigned so that the smallest int64 keeps its digits.
    const bool negative = number < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string result = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result += ' ';
        }
        result += digits[i];
    }
    return result;
}

std::string PadLeftWithZeros(int number, int totalWidth) {
    if (totalWidth < 0) {
        throw std::invalid_argument(
            fmt::format("PadLeftWithZeros -- width must not be negative, got {}", totalWidth));
    }
    // The text is filled as a whole, sign included, like any other text padded on the left.
    std::string text = std::to_string(number);
    if (text.size() < static_cast<std::size_t>(totalWidth)) {
        text.insert(0, static_cast<std::size_t>(totalWidth) - text.size(), '0');
    }
    return text;
}

std::string ToPercentString(float number) {
    std::string text = fmt::format("{}", number * 100.0f);
    std::replace(text.begin(), text.end(), 'e', 'E');
    if (text == "inf" || text == "-inf") {
        text = text[0] == '-' ? "-Infinity" : "Infinity";
    } else if (text == "nan" || text == "-nan") {
        text = "NaN";
    }
    return text + "%";
}

std::string ToPercentString(double number) {
    return ToPercentString(static_cast<float>(number));
}

std::string ConvertToString(float number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number < 0 ? "-Infinity" : "Infinity";
    }
    // Seven significant digits, the precision a float carries, then decimal rounding on those digits
    // (half away from zero), so 0.15 reads "0.2" rather than depending on its binary neighbour.
    const std::string scientific = fmt::format("{:.6e}", std::fabs(number)); // d.dddddde±XX
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, 6);
    const int pointAt = std::stoi(scientific.substr(9)) + 1; // digits before the decimal point

    std::string integerPart;
    std::string fraction;
    if (pointAt >= static_cast<int>(digits.size())) {
        integerPart = digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    } else if (pointAt > 0) {
        integerPart = digits.substr(0, static_cast<std::size_t>(pointAt));
        fraction = digits.substr(static_cast<std::size_t>(pointAt));
    } else {
        integerPart = "0";
        fraction = std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    }

    // Tenths as one decimal string, rounded up on the next digit.
    std::string tenths = integerPart + (fraction.empty() ? '0' : fraction[0]);
    if (fraction.size() > 1 && fraction[1] >= '5') {
        std::size_t i = tenths.size();
        while (i > 0 && tenths[i - 1] == '9') {
            tenths[--i] = '0';
        }
        if (i == 0) {
            tenths.insert(0, 1, '1');
        } else {
            ++tenths[i - 1];
        }
    }
    std::string wholes = tenths.substr(0, tenths.size() - 1);
    wholes.erase(0, std::min(wholes.find_first_not_of('0'), wholes.size() - 1));
    const char tenth = tenths.back();

    std::string result = wholes;
    if (tenth != '0') {
        result += '.';
        result += tenth;
    }
    if (number < 0 && result != "0") {
        result.insert(0, 1, '-');
    }
    return result;
}

float ToTwoDecimalPlaces(float number) {
    const double hundredths = static_cast<double>(number * 100.0f);
    double rounded = std::round(hundredths); // halves away from zero...
    if (std::fabs(hundredths - std::trunc(hundredths)) == 0.5) {
        rounded = 2.0 * std::round(hundredths / 2.0); // ...except that halves go to the even neighbour
    }
    return static_cast<float>(rounded) / 100.0f;
}

} // namespace game::NumericExtensions
