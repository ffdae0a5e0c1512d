#pragma once
// The reward table of the login cycle: one entry per day, Day1 to Day14, in day order.
#include "game/core/Enums.h"
#include "game/core/OrderedDictionary.h"
#include "game/profile/DailyRewardInfo.h"

namespace game {

using DailyRewardDictionary = OrderedDictionary<Enums::LoginDay, DailyRewardInfo>;

} // namespace game
