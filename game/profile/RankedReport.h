#pragma once
// A ranked result that the online service has not taken yet. The profile keeps it until the service
// has answered for its match ID, so a result survives an outage and a restart; the ID, made by the
// game when the match ends, lets the service count a result it receives twice only once.
#include "game/core/Enums.h"

#include <string>

namespace game {

struct RankedReport {
    std::string matchId;
    Enums::MatchResult matchResult = Enums::MatchResult::Victory;
    // The end-of-match bonus doubled the points.
    bool watchedAd = false;

    RankedReport() = default;
    RankedReport(std::string matchId, Enums::MatchResult matchResult, bool watchedAd)
        : matchId(std::move(matchId)), matchResult(matchResult), watchedAd(watchedAd) {}

    bool operator==(const RankedReport&) const = default;
};

} // namespace game
