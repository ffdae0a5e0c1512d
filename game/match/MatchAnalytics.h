#pragma once
// The analytics events that the match screen and the result window send alike when the player leaves
// a match or plays it again: against the computer with its difficulty, on one device without
// parameters, nothing in the other modes.
#include "game/match/MatchData.h"

namespace game::MatchAnalytics {

void SendBackToMenuEvent(const MatchData& matchData);
void SendPlayAgainEvent(const MatchData& matchData);

} // namespace game::MatchAnalytics
