#pragma once
// The saved form of the profile and its JSON text.
//
// The text is compact, with the keys below in this order. Members without a value (the optionals) are
// left out on writing; null values are skipped on reading, and a missing key leaves the member at its
// empty default. Enumeration values are numbers, enumeration dictionary keys their names, level IDs
// decimal texts, date-times the round-trip ISO text of DateTime. Top-level keys the record does not
// know (a newer version's) are kept as they were read, in their order, and written back after the
// known ones, so a save by this version loses nothing of them (a null one is dropped like a known one;
// unknown keys inside a known member are not kept). Anything else that does not fit (a text where a
// number belongs, a broken date) makes the whole text unreadable: PlayerJSONError, naming the key and
// never quoting a value.
#include "game/core/DateTime.h"
#include "game/core/Enums.h"
#include "game/core/OrderedDictionary.h"
#include "game/profile/CurrencyJSON.h"
#include "game/profile/PlayFabAccountInfo.h"
#include "game/profile/RankedReport.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Player;

class PlayerJSONError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlayerJSON {
    std::optional<CurrencyJSON> crystals;
    std::optional<OrderedDictionary<int, bool>> unlockedLevels;
    std::optional<OrderedDictionary<Enums::AIDifficulty, int>> winsAgainstAI;
    DateTime lastLoginDate;
    std::optional<std::vector<std::string>> collectedTokens;
    std::optional<std::string> rewardToCollect;
    std::optional<std::string> currentTokenID;
    int loginDaysInRow = 0;
    bool hasGaveFeedback = false;
    std::optional<PlayFabAccountInfo> playFabAccountInfo;
    int numberOfCompletedGamesSinceLastRateUsPrompt = 0;
    bool hasShownRateUsPopupForFirstTime = false;
    DateTime lastRateUsPopupDate;
    bool isNotificationsDisabled = false;
    bool hasChangedNickname = false;
    // Ranked results the online service has not taken yet: a list of {"matchId", "matchResult" (a
    // number), "watchedAd"}. Saves from before it have none.
    std::optional<std::vector<RankedReport>> pendingRankedReports;
    // The members this version does not know, as the compact text of a JSON object in the order read;
    // empty when there were none.
    std::string unknownMembers;

    PlayerJSON() = default;
    // A copy of the profile's saved state.
    explicit PlayerJSON(const Player& player);

    std::string ToJson() const;
    static PlayerJSON FromJson(std::string_view text);
};

} // namespace game
