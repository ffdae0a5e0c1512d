#pragma once
// The title's statistics and their reset schedules, in UTC. A reset starts a new version of the board
// from empty; versions count the periods since 1970-01-01 (day, week from Monday, month), so every
// process computes the same version from the clock alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend {

enum class ResetPeriod { Never, Daily, Weekly, Monthly };

struct Statistic {
    std::string Name;
    ResetPeriod Period;
};

class Statistics {
public:
    // RankingScore and its daily, weekly and monthly boards.
    static const std::vector<Statistic>& All();
    static const Statistic* Find(const std::string& name);

    // The version current at `nowMs`.
    static std::int64_t VersionAt(ResetPeriod period, std::int64_t nowMs);
    // When a version began and when the next one begins (nullopt: never resets).
    static std::int64_t VersionStartMs(ResetPeriod period, std::int64_t version);
    static std::optional<std::int64_t> NextResetMs(ResetPeriod period, std::int64_t version);
    // The name of one version's board in a store: "RankingScore_Daily/20445".
    static std::string BoardKey(const Statistic& statistic, std::int64_t version);
};

} // namespace backend
