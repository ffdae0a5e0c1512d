/*
 * Picks the analytics event by the match's exact game mode and passes the difficulty on only for
 * PvE. The test is narrower than MatchData::IsPVEGame: campaign and tutorial matches are also
 * played against the computer, yet they match neither branch and send nothing.
 */
#include "game/match/MatchAnalytics.h"

#include "game/services/EventsManager.h"

namespace game::MatchAnalytics {

using AnalyticsEvents::EventsManager;

void SendBackToMenuEvent(const MatchData& matchData) {
    if (matchData.currentGameMode == Enums::GameMode::PvE)
        EventsManager::SendBackToMenuInPvEModeEvent(matchData.currentAIDifficulty);
    else if (matchData.currentGameMode == Enums::GameMode::PvP)
        EventsManager::SendBackToMenuInPvPModeEvent();
}

void SendPlayAgainEvent(const MatchData& matchData) {
    if (matchData.currentGameMode == Enums::GameMode::PvE)
        EventsManager::SendPlayAgainInPvEModeEvent(matchData.currentAIDifficulty);
    else if (matchData.currentGameMode == Enums::GameMode::PvP)
        EventsManager::SendPlayAgainInPvPModeEvent();
}

} // namespace game::MatchAnalytics
