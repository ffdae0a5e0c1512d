#pragma once
// A span of time as people write it on a command line or in a script: one or more parts of digits
// and a unit, days, hours, minutes, seconds in that order, each at most once, with an optional
// leading minus: "25h", "-3d", "14d2h", "90s", "1d30m". Used to move the game's clock.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class Duration {
public:
    Duration() = delete;

    // The largest span either way: ten years of moving the clock is more than any test needs, and
    // keeps every sum far inside the range of dates.
    static constexpr std::int64_t MAX_DAYS = 3650;
    static constexpr std::int64_t MAX_SECONDS = MAX_DAYS * 24 * 60 * 60;
    // What a duration looks like, for messages that refuse one.
    static constexpr const char* FORM =
        "parts of digits and a unit d, h, m or s in that order, an optional leading -, such as 25h, -3d or "
        "14d2h; at most 3650 days";

    // Whole seconds, negative for a leading minus; nothing when `text` is not a duration or is larger
    // than MAX_DAYS.
    static std::optional<std::int64_t> ParseSeconds(std::string_view text);
};

} // namespace engine
