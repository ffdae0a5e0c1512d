#pragma once
// The title's two server functions. A function that fails reports it in the result's `Error`, as the
// API does, while the call itself succeeds; a store failure is an ApiError like any other.
#include "backend/Clock.h"
#include "backend/DefaultNameSource.h"
#include "backend/Store.h"

#include <nlohmann/json.hpp>
#include <string>

namespace backend {

class CloudScript {
public:
    // Points per match result (victory, defeat, draw); doubled when the player watched the ad.
    static constexpr int VICTORY_POINTS = 15;
    static constexpr int DEFEAT_POINTS = 3;
    static constexpr int DRAW_POINTS = 5;
    // FinishRankingMatch may name its match ("matchId"): a match is counted once per player and ID, and
    // a second call with the same ID answers {"pointsAdded": 0, "alreadyCounted": true}.
    static constexpr std::size_t MAX_MATCH_ID_LENGTH = 64;

    struct Outcome {
        nlohmann::json Result; // FunctionResult
        nlohmann::json Error;  // null, or {Error, Message, StackTrace}
    };

    // Outcome of `functionName`; an unknown name is an Error of CloudScriptNotFound. Default names draw
    // their digits from `names`.
    static Outcome Run(Store& store, const Clock& clock, DefaultNameSource& names,
                       const std::string& playFabId, const std::string& functionName,
                       const nlohmann::json& parameter);

    // The increments of one finished match to every board of the moment `nowMs`.
    static std::vector<BoardIncrement> MatchIncrements(std::int64_t points, std::int64_t nowMs);
};

} // namespace backend
