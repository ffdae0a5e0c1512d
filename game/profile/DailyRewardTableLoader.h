#pragma once
// Reads the reward table of the login cycle from the assets folder (DailyRewards.json):
//
//   {"days": [
//     {"day": 1, "dailyReward": {"rewardID": "Day1Crystals", "dailyRewardType": "Crystals", "reward": 5}},
//     {"day": 7, "isOneTimeReward": true,
//      "dailyReward": {"rewardID": "Day7FlameToken", "dailyRewardType": "Token",
//                      "tokenPreset": "FlameToken", "description": "Flame skin"},
//      "nextCycleDailyReward": {"rewardID": "Day7Crystals", "dailyRewardType": "Crystals", "reward": 35}},
//     ...]}
//
// `reward` is the configured crystals (paid doubled). A skin is given once: its day is a one-time
// reward with crystals for the cycles after it is owned, and the skin's preset names the same day
// (rewardDay). A day entry that breaks a rule is named in an error and left out, so that day gives
// nothing; the other days load. Loading never throws for bad content.
#include "game/profile/DailyRewardDictionary.h"
#include "game/profile/TokenPreset.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace game {

class DailyRewardTableLoader {
public:
    DailyRewardTableLoader() = delete;

    static constexpr std::string_view DEFAULT_PATH = "DailyRewards";

    // The table of `path` (relative to the assets folder), its skins found among `presets`, in day order.
    static DailyRewardDictionary Load(const std::vector<TokenPreset>& presets,
                                      std::string_view path = DEFAULT_PATH);
    // The table of a parsed file; each bad entry, and each daily-reward skin that no day gives on its
    // own rewardDay, is logged as an error. Throws std::invalid_argument only when the file is not a
    // table at all.
    static DailyRewardDictionary FromJson(const nlohmann::json& data,
                                          const std::vector<TokenPreset>& presets);
};

} // namespace game
