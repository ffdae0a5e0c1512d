#pragma once
// The one place from which the game reports what the player does. Each event goes to three analytics
// services in this order: Facebook app events, Firebase analytics, GameAnalytics (a design event whose
// identifier is the name followed by ":" and each parameter's value). Nothing is stored, queued or
// retried here: delivery is the services' business.
//
// The four switches are per-build settings: "analytics_test_mode" (every event also goes to the log),
// "analytics_facebook_enabled", "analytics_firebase_enabled" and "analytics_gameanalytics_enabled"
// (a service switched off is neither initialised nor sent anything).
#include "game/core/Enums.h"
#include "game/services/AnalyticsEventData.h"
#include "game/services/FacebookAppEvents.h"
#include "game/services/FirebaseAnalytics.h"
#include "game/services/GameAnalytics.h"

#include <string>
#include <vector>

namespace game::AnalyticsEvents {

class EventsManager {
public:
    EventsManager() = delete;

    // ---- the event catalogue: names and parameter names
    static constexpr const char* PLAY_WITH_FRIEND = "PlayWithFriend";
    static constexpr const char* PLAY_WITH_BOT = "PlayWithBot";
    static constexpr const char* BACK_TO_MENU_IN_BOT_SELECTION_VIEW = "BackToMenuInBotSelectionView";
    static constexpr const char* BACK_TO_MENU_IN_PVP_MODE = "BackToMenuInPvPMode";
    static constexpr const char* BACK_TO_MENU_IN_PVE_MODE = "BackToMenuInPvEMode";
    static constexpr const char* START_GAME_WITH_BOT = "StartGameWithBot";
    static constexpr const char* GAME_PLAYED_IN_SESSION = "GamePlayedInSession";
    static constexpr const char* WIN_IN_PVP_MODE = "WinInPvPMode";
    static constexpr const char* WIN_IN_PVE_MODE = "WinInPvEMode";
    static constexpr const char* LOST_IN_PVE_MODE = "LostInPvEMode";
    static constexpr const char* DRAW_IN_PVE_MODE = "DrawInPvEMode";
    static constexpr const char* PLAY_AGAIN_IN_PVP_MODE = "PlayAgainInPvPMode";
    static constexpr const char* PLAY_AGAIN_IN_PVE_MODE = "PlayAgainInPvEMode";
    static constexpr const char* PLAY_GAME = "PlayGame";
    static constexpr const char* ARROW_CLICK = "ArrowClick";
    static constexpr const char* CORRECT_FIELD_CLICK = "CorrectFieldClick";
    static constexpr const char* INCORRECT_FIELD_CLICK = "IncorrectFieldClick";
    static constexpr const char* SHOW_TUTORIAL = "ShowTutorial";
    static constexpr const char* PLAY_CAMPAIGN = "PlayCampaign";
    static constexpr const char* WIN_IN_CAMPAIGN = "WinInCampaign";
    static constexpr const char* LOST_IN_CAMPAIGN = "LostInCampaign";
    static constexpr const char* DRAW_IN_CAMPAIGN = "DrawInCampaign";
    static constexpr const char* GIVE_FEEDBACK = "GiveFeedback";
    static constexpr const char* DONT_GIVE_FEEDBACK = "DontGiveFeedback";
    static constexpr const char* COLLECT_REWARD = "CollectReward";
    static constexpr const char* DAILY_REWARD_COLLECTED = "DailyRewardCollected";
    static constexpr const char* CLICK_RANKING_GAME = "ClickRankingGame";
    static constexpr const char* RANKING_GAME_SEARCHING_CANCELLED = "RankingGameSearchingCancelled";
    static constexpr const char* RANKING_GAME_FINISHED = "RankingGameFinished";
    static constexpr const char* TURN_SKIPPED_IN_RANKING_MATCH = "TurnSkippedInRankingMatch";
    static constexpr const char* UNLOCKED_TOKENS = "UnlockedTokens";
    static constexpr const char* RANKING_POP_UP_VIEWED = "RankingPopUpViewed";
    static constexpr const char* DAILY_POP_UP_VIEWED = "DailyPopUpViewed";
    static constexpr const char* TUTORIAL_SKIPPED = "TutorialSkipped";
    static constexpr const char* TUTORIAL_FINISHED = "TutorialFinished";
    static constexpr const char* TUTORIAL_STEP = "TutorialStep";

    static constexpr const char* DIFFICULTY_LEVEL = "difficulty_level";
    static constexpr const char* GAME_IN_SESSION = "game_in_session";
    static constexpr const char* WINNER = "winner";
    static constexpr const char* RESULT = "result";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* DAY = "day";
    static constexpr const char* TOKEN_ID = "tokenID";
    static constexpr const char* TUTORIAL_STEP_PARAMETER = "tutorialStep";

    static constexpr const char* GAME_PREFIX = "Game ";
    static constexpr const char* WIN_RESULT = "Win";
    static constexpr const char* LOST_RESULT = "Lost";
    static constexpr const char* FACEBOOK_INIT_FAILED = "Failed to Initialize the Facebook SDK";

    // ---- start-up: GameAnalytics, then Facebook (activated at once when it is already initialised,
    // otherwise once its initialisation reports success). Once per run; later calls do nothing.
    static void InitializeAnalyticsEvents();

    // ---- one operation per event
    static void SendPlayWithFriendEvent();
    static void SendPlayWithBotEvent();
    static void SendBackToMenuInBotSelectionViewEvent();
    static void SendBackToMenuInPvPModeEvent();
    static void SendBackToMenuInPvEModeEvent(Enums::AIDifficulty difficulty);
    static void SendStartGameWithBotEvent(Enums::AIDifficulty difficulty);
    // `gamesInSession`: the match's number in this run, counted from 1.
    static void SendPlayGameInSessionEvent(int gamesInSession);
    static void SendWinInPvPModeEvent(Enums::PlayerType winner);
    static void SendWinInPvEModeEvent(Enums::AIDifficulty difficulty);
    static void SendLostInPvEModeEvent(Enums::AIDifficulty difficulty);
    static void SendDrawInPvEModeEvent(Enums::AIDifficulty difficulty);
    static void SendPlayAgainInPvPModeEvent();
    static void SendPlayAgainInPvEModeEvent(Enums::AIDifficulty difficulty);
    // "Win" or "Lost" from the first player's side; never sent for a draw.
    static void SendPlayGameEvent(bool hasPlayer1Won);
    static void SendArrowClickEvent();
    static void SendCorrectEmptyFieldClickEvent();
    static void SendIncorrectEmptyFieldClickEvent();
    static void SendShowTutorialEvent();
    static void SendPlayCampaignModeEvent();
    static void SendWinInCampaignModeEvent(int levelID);
    static void SendLostInCampaignModeEvent(int levelID);
    static void SendDrawInCampaignModeEvent(int levelID);
    static void SendGiveFeedbackEvent();
    static void SendDontGiveFeedbackEvent();
    static void SendCollectRewardEvent(int day);
    static void SendDailyRewardCollectedEvent(const std::string& rewardID);
    static void SendClickRankingGameEvent();
    static void SendRankingGameSearchingCancelledEvent();
    static void SendRankingGameFinishedEvent(Enums::MatchResult result);
    static void SendTurnSkippedInRankingMatchEvent();
    static void SendUnlockedTokensEvent(const std::string& tokenID);
    static void SendRankingPopUpViewedEvent();
    static void SendDailyPopUpViewedEvent();
    static void SendTutorialSkippedEvent();
    static void SendTutorialFinishedEvent();
    static void SendShowTutorialStepEvent(Enums::TutorialStep tutorialStep);

    // ---- the sending itself
    static void SendAnalyticsEvent(const std::string& eventName);
    static void SendAnalyticsEvent(const std::string& eventName, const AnalyticsEventData& eventData);
    // A number below 10 with two digits ("01" ... "09"), 10 and above in plain decimal.
    static std::string GetParameterValue(int number);
    // One Firebase parameter per entry, in order: an integer stays a (64-bit) integer, anything else
    // is a text.
    static std::vector<FirebaseAnalytics::Parameter>
    ConvertDictionaryDataToParameters(const AnalyticsEventData& eventData);

    // ---- the switches (read from the current settings at every event)
    static bool IsTestModeEnabled();
    static bool IsFacebookAnalyticsEnabled();
    static bool IsFirebaseAnalyticsEnabled();
    static bool IsGameAnalyticsEnabled();

    // ---- the services' adapters
    static FacebookAppEvents& Facebook();
    static FirebaseAnalytics& Firebase();
    static GameAnalytics& GameAnalyticsService();
    // Forgets the start-up and the adapters' state (tests start every case from a fresh run).
    static void ResetForTests();
};

} // namespace game::AnalyticsEvents
