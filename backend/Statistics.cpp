/*
 * Converts between the clock and board versions by integer arithmetic; the only data kept is one
 * constant table. VersionAt turns a time into a period number, VersionStartMs turns that number
 * back into the period's first millisecond, and NextResetMs asks for the start of the following
 * version. BoardKey puts the version into the name, so a new period writes under a new key.
 */
#include "backend/Statistics.h"

#include "backend/TimeFormat.h"

#include <fmt/format.h>

namespace backend {

namespace {
constexpr std::int64_t DAY_MS = 86'400'000;
// 1970-01-01 was a Thursday: weeks are counted from Monday 1969-12-29.
constexpr std::int64_t WEEK_ORIGIN_DAYS = -3;
} // namespace

const std::vector<Statistic>& Statistics::All() {
    static const std::vector<Statistic> all = {
        {"RankingScore", ResetPeriod::Never},
        {"RankingScore_Daily", ResetPeriod::Daily},
        {"RankingScore_Weekly", ResetPeriod::Weekly},
        {"RankingScore_Monthly", ResetPeriod::Monthly},
    };
    return all;
}

// The pointer aims into the static table: it outlives the call and is not the caller's to free.
const Statistic* Statistics::Find(const std::string& name) {
    for (const auto& statistic : All())
        if (statistic.Name == name)
            return &statistic;
    return nullptr;
}

std::int64_t Statistics::VersionAt(ResetPeriod period, std::int64_t nowMs) {
    const std::int64_t days = FloorDiv(nowMs, DAY_MS);
    switch (period) {
    case ResetPeriod::Never:
        return 0;
    case ResetPeriod::Daily:
        return days;
    case ResetPeriod::Weekly:
        // Day 0 gives FloorDiv(3, 7) = 0 and day 4, Monday 1970-01-05, gives FloorDiv(7, 7) = 1.
        return FloorDiv(days - WEEK_ORIGIN_DAYS, 7);
    case ResetPeriod::Monthly: {
        int y;
        unsigned m, d;
        CivilFromDays(days, y, m, d);
        return static_cast<std::int64_t>(y - 1970) * 12 + (m - 1);
    }
    }
    return 0;
}

std::int64_t Statistics::VersionStartMs(ResetPeriod period, std::int64_t version) {
    switch (period) {
    case ResetPeriod::Never:
        return 0;
    case ResetPeriod::Daily:
        return version * DAY_MS;
    case ResetPeriod::Weekly:
        return (version * 7 + WEEK_ORIGIN_DAYS) * DAY_MS;
    case ResetPeriod::Monthly: {
        const auto year = static_cast<int>(1970 + FloorDiv(version, 12));
        // The floored remainder stays within 0 to 11 for negative versions too: -1 gives year 1969
        // and month -1 + 12 + 1 = 12.
        const auto month = static_cast<unsigned>(version - FloorDiv(version, 12) * 12 + 1);
        return DaysFromCivil(year, month, 1) * DAY_MS;
    }
    }
    return 0;
}

std::optional<std::int64_t> Statistics::NextResetMs(ResetPeriod period, std::int64_t version) {
    if (period == ResetPeriod::Never)
        return std::nullopt;
    return VersionStartMs(period, version + 1);
}

std::string Statistics::BoardKey(const Statistic& statistic, std::int64_t version) {
    return fmt::format("{}/{}", statistic.Name, version);
}

} // namespace backend
