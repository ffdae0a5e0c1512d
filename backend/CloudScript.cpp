/*
 * Runs a server function by name and hands back a result or an error object, with the other half
 * null. One function looks for a default name nobody holds; the other checks a match report, turns
 * it into points and adds them to the boards through the store. A report is checked in full before
 * the first write, so a refused one leaves the boards untouched. Exceptions from the store are not
 * caught here and reach the caller.
 */
#include "backend/CloudScript.h"

#include "backend/ApiError.h"
#include "backend/DisplayNames.h"
#include "backend/Statistics.h"

#include <algorithm>
#include <fmt/format.h>

namespace backend {

namespace {
using nlohmann::json;

json FunctionError(const std::string& name, const std::string& message) {
    return {{"Error", name}, {"Message", message}, {"StackTrace", ""}};
}

// A client's name for one match: 1 to 64 letters, digits or hyphens (a UUID's text fits).
bool IsMatchId(const json& value) {
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    // Plain ASCII ranges, independent of the locale: each byte of a UTF-8 letter such as é falls
    // outside them and is refused.
    return !text.empty() && text.size() <= CloudScript::MAX_MATCH_ID_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
           });
}

CloudScript::Outcome GetDefaultUsername(Store& store, DefaultNameSource& names) {
    // Six digits while they last, then nine; a free name is found long before either runs out.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Attempts 0 to 31 draw six digits and 32 to 63 draw nine, so a crowded six-digit range
        // cannot use up every try.
        const bool wide = attempt >= 32;
        const auto name = fmt::format("Player{}", wide ? names.Draw(100'000'000, 999'999'999)
                                                       : names.Draw(100'000, 999'999));
        // Looked up in folded form, so Player123456 also counts as taken when someone holds it in
        // other letter case.
        if (!store.IsNameTaken(DisplayNames::Fold(name)))
            return {json{{"defaultPlayerName", name}}, nullptr};
    }
    return {nullptr, FunctionError("JavascriptException", "no free default name found")};
}

CloudScript::Outcome FinishRankingMatch(Store& store, const Clock& clock, const std::string& playFabId,
                                        const json& parameter) {
    if (!parameter.is_object())
        return {nullptr, FunctionError("JavascriptException", "FunctionParameter must be an object")};
    const auto result = parameter.find("matchResult");
    // The range is tested in 64 bits before the value is narrowed to an index: 4294967296 is
    // refused here, but cut to an int first it would pass as 0.
    if (result == parameter.end() || !result->is_number_integer() || result->get<std::int64_t>() < 0 ||
        result->get<std::int64_t>() > 2)
        return {nullptr, FunctionError("JavascriptException", "matchResult must be 0, 1 or 2")};
    const auto watched = parameter.find("watchedAd");
    if (watched != parameter.end() && !watched->is_boolean())
        return {nullptr, FunctionError("JavascriptException", "watchedAd must be true or false")};
    const auto matchId = parameter.find("matchId");
    // An ID that is present but malformed, null included, is refused rather than treated as
    // missing, which would count the match with no check for repeats.
    if (matchId != parameter.end() && !IsMatchId(*matchId))
        return {nullptr,
                FunctionError("JavascriptException", "matchId must be 1 to 64 letters, digits or hyphens")};

    // Indexed by matchResult, so the order is victory, defeat, draw: a 2 with a watched ad gives 5
    // * 2 = 10 points.
    static constexpr int POINTS[] = {CloudScript::VICTORY_POINTS, CloudScript::DEFEAT_POINTS,
                                     CloudScript::DRAW_POINTS};
    std::int64_t points = POINTS[result->get<int>()];
    if (watched != parameter.end() && watched->get<bool>())
        points *= 2;
    // Read once, so that the boards chosen and the time given to the store agree even when
    // midnight falls in between.
    const auto now = clock.NowMs();
    const auto increments = CloudScript::MatchIncrements(points, now);
    // A match without an ID comes from a client older than the IDs: counted every time, as then.
    if (matchId == parameter.end()) {
        store.AddToBoards(playFabId, increments, now);
        return {json{{"pointsAdded", points}}, nullptr};
    }
    if (!store.AddMatchToBoards(playFabId, matchId->get<std::string>(), increments, now))
        return {json{{"pointsAdded", 0}, {"alreadyCounted", true}}, nullptr};
    return {json{{"pointsAdded", points}}, nullptr};
}
} // namespace

std::vector<BoardIncrement> CloudScript::MatchIncrements(std::int64_t points, std::int64_t nowMs) {
    std::vector<BoardIncrement> increments;
    for (const auto& statistic : Statistics::All()) {
        // The key, the start and the next reset all follow from this one version, so they describe
        // the same period.
        const auto version = Statistics::VersionAt(statistic.Period, nowMs);
        increments.push_back({Statistics::BoardKey(statistic, version), points,
                              Statistics::VersionStartMs(statistic.Period, version),
                              Statistics::NextResetMs(statistic.Period, version)});
    }
    return increments;
}

CloudScript::Outcome CloudScript::Run(Store& store, const Clock& clock, DefaultNameSource& names,
                                      const std::string& playFabId, const std::string& functionName,
                                      const json& parameter) {
    if (functionName == "GetDefaultUsername")
        return GetDefaultUsername(store, names);
    if (functionName == "FinishRankingMatch")
        return FinishRankingMatch(store, clock, playFabId, parameter);
    return {nullptr, FunctionError(Errors::CloudScriptNotFound.Name,
                                   fmt::format("No function named {} was found", functionName))};
}

} // namespace backend
