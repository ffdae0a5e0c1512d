/*
 * Checks how spans such as "1d2h3m4s" are read into seconds, and that whatever does not fit the
 * form gives no value. The refused texts also go through a script command, which has to quote them
 * in its error.
 */
#include "engine/core/Duration.h"

#include "engine/core/AutomationScript.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr std::int64_t MINUTE = 60, HOUR = 60 * MINUTE, DAY = 24 * HOUR;

} // namespace

TEST(Duration, ReadsPartsOfDaysHoursMinutesAndSecondsInThatOrder) {
    // Both ends of the range are included: 3650 days and 87600 hours are the same span, 315360000
    // seconds.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"25h", 25 * HOUR},
        {"-3d", -3 * DAY},
        {"14d2h", 14 * DAY + 2 * HOUR},
        {"90s", 90},
        {"1d30m", DAY + 30 * MINUTE},
        {"1d2h3m4s", DAY + 2 * HOUR + 3 * MINUTE + 4},
        {"-1h30m", -(HOUR + 30 * MINUTE)}, // the sign is of the whole span
        {"0s", 0},
        {"007m", 7 * MINUTE},
        {"3650d", Duration::MAX_SECONDS},
        {"-3650d", -Duration::MAX_SECONDS},
        {"87600h", Duration::MAX_SECONDS},
    };
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Duration::ParseSeconds(text), seconds);
    }
}

TEST(Duration, AnythingElseIsRefusedAndTheScriptQuotesIt) {
    // "3650d1s" is one second past the limit, so the sum is bounded and not just each part. The
    // long run of digits exceeds 64 bits and must be refused, not wrapped.
    const char* cases[] = {
        "",
        "-",
        "25",
        "h",
        "25x",
        "25H",
        "2h14d", // units out of order
        "1h1h",
        "+5m",
        "--5m",
        "5m-",
        " 5m",
        "5m ",
        "1.5h",
        "1e3s",
        "3650d1s",
        "3651d",
        "87601h",
        "-3651d",
        "99999999999999999999999s",
        "1d 2h",
        "2 h",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Duration::ParseSeconds(text), std::nullopt);
        try {
            // The quotes keep blanks and the empty text inside one argument; without them "1d 2h"
            // would fail as a usage error instead.
            AutomationScript::Parse("advance-clock \"" + std::string(text) + "\"");
            ADD_FAILURE() << "accepted";
        } catch (const AutomationScriptError& e) {
            EXPECT_EQ(e.Message(), "advance-clock: '" + AutomationScript::Shorten(text) +
                                       "' is not a duration (" + Duration::FORM + ")");
        }
    }
}
