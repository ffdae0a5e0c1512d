#pragma once
// Profiles, and the log lines of their loads, in the exact text the game writes.
#include "engine/core/Log.h"

#include <algorithm>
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

// The lines every load of the profile ends with, one or the other.
inline const std::string NEW_PROFILE_LINE = "PlayerManager: a new profile starts";
inline const std::string SAVED_PROFILE_LINE = "PlayerManager: the saved profile is loaded";

// The loads of the profile that `log` saw: the first one is the manager's creation, which nobody can
// watch through the manager's own event.
inline int ProfileLoadsLogged(const engine::Log::Capture& log) {
    const auto lines = log.Messages(engine::LogLevel::Info);
    return static_cast<int>(std::count(lines.begin(), lines.end(), NEW_PROFILE_LINE) +
                            std::count(lines.begin(), lines.end(), SAVED_PROFILE_LINE));
}

} // namespace game::testing
