#pragma once
// One day of the login cycle: its own reward and, for a one-time reward (a skin), the reward the day
// gives instead once that skin is owned.
#include "game/profile/DailyReward.h"

#include <functional>
#include <memory>

namespace game {

struct DailyRewardInfo {
    bool isOneTimeReward = false;
    std::shared_ptr<const DailyReward> dailyReward;
    std::shared_ptr<const DailyReward> nextCycyleDailyReward;
};

// How the profile finds a day's entry in the reward table (days 1 to 14); null when there is none.
using DailyRewardTable = std::function<const DailyRewardInfo*(int day)>;

} // namespace game
