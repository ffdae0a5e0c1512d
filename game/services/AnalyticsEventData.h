#pragma once
// The parameters of one analytics event: names and values in the order they were given. Every event
// of the game's catalogue carries at most one parameter, a text.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

using AnalyticsEventValue = std::variant<int, std::string>;
using AnalyticsEventData = std::vector<std::pair<std::string, AnalyticsEventValue>>;

} // namespace game
