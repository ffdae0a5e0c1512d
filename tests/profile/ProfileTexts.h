#pragma once
// Profiles in the exact text the game writes.
#include <string>

namespace game::testing {

// What a new profile saves.
inline const std::string NEW_PROFILE_TEXT =
    R"({"crystals":{"currencyType":0,"currencyAmount":10},"unlockedLevels":{"1":false},"winsAgainstAI":{},)"
    R"("lastLoginDate":"0001-01-01T00:00:00","collectedTokens":["YellowToken","PremiumToken"],)"
    R"("rewardToCollect":"","currentTokenID":"YellowToken","loginDaysInRow":0,"hasGaveFeedback":false,)"
    R"("playFabAccountInfo":{},"numberOfCompletedGamesSinceLastRateUsPrompt":0,)"
    R"("hasShownRateUsPopupForFirstTime":false,"lastRateUsPopupDate":"0001-01-01T00:00:00",)"
    R"("isNotificationsDisabled":false,"hasChangedNickname":false})";

} // namespace game::testing
