/*
 * Reads a duration in one left-to-right pass, taking a number and its unit letter per round and
 * summing seconds; one bad part rejects the whole text.
 */
#include "engine/core/Duration.h"

#include <cctype>

namespace engine {

std::optional<std::int64_t> Duration::ParseSeconds(std::string_view text) {
    struct Unit {
        char letter;
        std::int64_t seconds;
    };
    static constexpr Unit UNITS[] = {{'d', 24 * 60 * 60}, {'h', 60 * 60}, {'m', 60}, {'s', 1}};

    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int64_t total = 0;
    size_t nextUnit = 0; // units come largest first, each once
    while (!text.empty()) {
        std::int64_t number = 0;
        size_t digits = 0;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
            number = number * 10 + (text[digits] - '0');
            // Larger than any allowed span already: stop before the number can overflow.
            if (number > MAX_SECONDS)
                return std::nullopt;
            ++digits;
        }
        // Refuses a unit without digits, and digits without a unit, such as "90".
        if (digits == 0 || digits == text.size())
            return std::nullopt;
        const char letter = text[digits];
        // Starting at nextUnit refuses repeats and wrong order: after "2h" it is 2, so "1d" finds
        // no match.
        size_t unit = nextUnit;
        while (unit < std::size(UNITS) && UNITS[unit].letter != letter)
            ++unit;
        if (unit == std::size(UNITS))
            return std::nullopt;
        // The product fits 64 bits: number is at most 315,360,000 and a unit at most 86,400.
        total += number * UNITS[unit].seconds;
        if (total > MAX_SECONDS)
            return std::nullopt;
        nextUnit = unit + 1;
        text.remove_prefix(digits + 1);
    }
    return negative ? -total : total;
}

} // namespace engine
