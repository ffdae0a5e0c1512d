#pragma once
// The one place from which the game reports what the player does. Each event goes to three analytics
// services in this order: Facebook app events, Firebase analytics, GameAnalytics (a design event whose
// identifier is the name followed by ":" and each parameter's value). Nothing is stored, queued or
// retried here: delivery is the services' business.
//
// The four switches are per-build settings: "analytics_test_mode" (every event also goes to the log),
// "analytics_facebook_enabled", "analytics_firebase_enabled" and "analytics_gameanalytics_enabled"
// (a service switched off is neither initialised nor sent anything).
//
// The adapters, the start-up and the lines heard are the running game's: the AnalyticsAdapters of the
// world whose code runs (engine::World::Current()); its OnLineWritten tells a subscriber its lines.
// While no world runs, no game is under way and nothing has been started: an event sent then, or a
// start-up asked for then, reaches no service, writes no line and raises nothing, and the log says so
// as a warning. Nothing of it is kept for a later game.
#include "game/core/Enums.h"
#include "game/core/MatchRecord.h"
#include "game/services/AnalyticsAdapters.h"
#include "game/services/AnalyticsEvent.h"
#include "game/services/AnalyticsEventData.h"

#include <string>
#include <vector>

namespace game::AnalyticsEvents {

class EventsManager {
public:
    EventsManager() = delete;

    // ---- parameter names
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

    // A number below 10 with two digits ("01" ... "09"), 10 and above in plain decimal.
    static std::string GetParameterValue(int number);

    // ---- how a row writes its parameter's value
    template <class E> static std::string Named(E value) { return std::string(Enums::GetEnumName(value)); }
    static std::string Padded(int number) { return GetParameterValue(number); }
    static std::string Plain(int number) { return std::to_string(number); }
    static std::string Text(const std::string& text) { return text; }
    static std::string GameNumber(int number) { return GAME_PREFIX + GetParameterValue(number); }
    static std::string WinOrLost(bool hasPlayer1Won) { return hasPlayer1Won ? WIN_RESULT : LOST_RESULT; }

    // ---- start-up: GameAnalytics, then Facebook (activated at once when it is already initialised,
    // otherwise once its initialisation reports success). Once per world (a game's run); later calls in
    // the same world do nothing.
    static void InitializeAnalyticsEvents();

    // ---- the catalogue, one row per event: its name, its parameter and how the value is written, and
    // (last, all three when not given) the services that receive it. A new event is a row here and
    // its call site: `EventsManager::SendNewThingEvent(value)`.
    static constexpr AnalyticsEvent<> SendPlayWithFriendEvent{"PlayWithFriend"};
    static constexpr AnalyticsEvent<> SendPlayWithBotEvent{"PlayWithBot"};
    static constexpr AnalyticsEvent<> SendBackToMenuInBotSelectionViewEvent{"BackToMenuInBotSelectionView"};
    static constexpr AnalyticsEvent<> SendBackToMenuInPvPModeEvent{"BackToMenuInPvPMode"};
    static constexpr AnalyticsEvent<Enums::AIDifficulty> SendBackToMenuInPvEModeEvent{
        "BackToMenuInPvEMode", DIFFICULTY_LEVEL, &Named};
    static constexpr AnalyticsEvent<Enums::AIDifficulty> SendStartGameWithBotEvent{"StartGameWithBot",
                                                                                   DIFFICULTY_LEVEL, &Named};
    // The match's number in this run, counted from 1.
    static constexpr AnalyticsEvent<int> SendPlayGameInSessionEvent{"GamePlayedInSession", GAME_IN_SESSION,
                                                                    &GameNumber};
    static constexpr AnalyticsEvent<Enums::PlayerType> SendWinInPvPModeEvent{"WinInPvPMode", WINNER, &Named};
    static constexpr AnalyticsEvent<Enums::AIDifficulty> SendWinInPvEModeEvent{"WinInPvEMode",
                                                                               DIFFICULTY_LEVEL, &Named};
    static constexpr AnalyticsEvent<Enums::AIDifficulty> SendLostInPvEModeEvent{"LostInPvEMode",
                                                                                DIFFICULTY_LEVEL, &Named};
    static constexpr AnalyticsEvent<Enums::AIDifficulty> SendDrawInPvEModeEvent{"DrawInPvEMode",
                                                                                DIFFICULTY_LEVEL, &Named};
    static constexpr AnalyticsEvent<> SendPlayAgainInPvPModeEvent{"PlayAgainInPvPMode"};
    static constexpr AnalyticsEvent<Enums::AIDifficulty> SendPlayAgainInPvEModeEvent{
        "PlayAgainInPvEMode", DIFFICULTY_LEVEL, &Named};
    // "Win" or "Lost" from the first player's side; never sent for a draw.
    static constexpr AnalyticsEvent<bool> SendPlayGameEvent{"PlayGame", RESULT, &WinOrLost};
    static constexpr AnalyticsEvent<> SendArrowClickEvent{"ArrowClick"};
    static constexpr AnalyticsEvent<> SendCorrectEmptyFieldClickEvent{"CorrectFieldClick"};
    static constexpr AnalyticsEvent<> SendIncorrectEmptyFieldClickEvent{"IncorrectFieldClick"};
    static constexpr AnalyticsEvent<> SendShowTutorialEvent{"ShowTutorial"};
    static constexpr AnalyticsEvent<> SendPlayCampaignModeEvent{"PlayCampaign"};
    // Only a won level is padded ("07"); a lost or drawn one goes by its plain number ("7").
    static constexpr AnalyticsEvent<int> SendWinInCampaignModeEvent{"WinInCampaign", LEVEL, &Padded};
    static constexpr AnalyticsEvent<int> SendLostInCampaignModeEvent{"LostInCampaign", LEVEL, &Plain};
    static constexpr AnalyticsEvent<int> SendDrawInCampaignModeEvent{"DrawInCampaign", LEVEL, &Plain};
    static constexpr AnalyticsEvent<> SendGiveFeedbackEvent{"GiveFeedback"};
    static constexpr AnalyticsEvent<> SendDontGiveFeedbackEvent{"DontGiveFeedback"};
    static constexpr AnalyticsEvent<int> SendCollectRewardEvent{"CollectReward", DAY, &Padded};
    static constexpr AnalyticsEvent<const std::string&> SendDailyRewardCollectedEvent{"DailyRewardCollected",
                                                                                      DAY, &Text};
    static constexpr AnalyticsEvent<> SendClickRankingGameEvent{"ClickRankingGame"};
    static constexpr AnalyticsEvent<> SendRankingGameSearchingCancelledEvent{"RankingGameSearchingCancelled"};
    static constexpr AnalyticsEvent<Enums::MatchResult> SendRankingGameFinishedEvent{"RankingGameFinished",
                                                                                     RESULT, &Named};
    static constexpr AnalyticsEvent<> SendTurnSkippedInRankingMatchEvent{"TurnSkippedInRankingMatch"};
    static constexpr AnalyticsEvent<const std::string&> SendUnlockedTokensEvent{"UnlockedTokens", TOKEN_ID,
                                                                                &Text};
    static constexpr AnalyticsEvent<> SendRankingPopUpViewedEvent{"RankingPopUpViewed"};
    static constexpr AnalyticsEvent<> SendDailyPopUpViewedEvent{"DailyPopUpViewed"};
    static constexpr AnalyticsEvent<> SendTutorialSkippedEvent{"TutorialSkipped"};
    static constexpr AnalyticsEvent<> SendTutorialFinishedEvent{"TutorialFinished"};
    static constexpr AnalyticsEvent<Enums::TutorialStep> SendShowTutorialStepEvent{
        "TutorialStep", TUTORIAL_STEP_PARAMETER, &Named};

    // ---- a match's result: the campaign's or the mode's own result event, then PlayGame; for a draw
    // only the campaign's or the computer match's draw event. (A ranked match reports its result when its
    // window shows it, with SendRankingGameFinishedEvent.)
    static void SendMatchFinishedEvents(const MatchRecord& match);

    // ---- the sending itself
    static void SendAnalyticsEvent(const std::string& eventName);
    static void SendAnalyticsEvent(const std::string& eventName, const AnalyticsEventData& eventData);
    // One Firebase parameter per entry, in order: an integer stays a (64-bit) integer, anything else
    // is a text.
    static std::vector<FirebaseAnalytics::Parameter>
    ConvertDictionaryDataToParameters(const AnalyticsEventData& eventData);

    // The one way out to the services: `eventData` null for an event without parameters.
    static void Send(const std::string& eventName, const AnalyticsEventData* eventData, AnalyticsServices to);

    // ---- the switches (read from the current settings at every event)
    static bool IsTestModeEnabled();
    static bool IsFacebookAnalyticsEnabled();
    static bool IsFirebaseAnalyticsEnabled();
    static bool IsGameAnalyticsEnabled();
};

} // namespace game::AnalyticsEvents
