#include "game/services/EventsManager.h"

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"

#include <memory>

namespace game::AnalyticsEvents {

using Enums::GetEnumName;

namespace {

struct Services {
    FacebookAppEvents facebook{Config::Current().Get("analytics_facebook_app_id")};
    FirebaseAnalytics firebase;
    GameAnalytics gameAnalytics;
    bool initialized = false;
};

std::unique_ptr<Services>& ServicesSlot() {
    static std::unique_ptr<Services> services;
    return services;
}

Services& Get() {
    auto& slot = ServicesSlot();
    if (!slot)
        slot = std::make_unique<Services>();
    return *slot;
}

AnalyticsEventData One(const char* name, std::string value) {
    return {{name, std::move(value)}};
}

std::string Name(auto value) {
    return std::string(GetEnumName(value));
}

} // namespace

// ---- switches

bool EventsManager::IsTestModeEnabled() {
    return Config::Current().GetBool("analytics_test_mode");
}
bool EventsManager::IsFacebookAnalyticsEnabled() {
    return Config::Current().GetBool("analytics_facebook_enabled");
}
bool EventsManager::IsFirebaseAnalyticsEnabled() {
    return Config::Current().GetBool("analytics_firebase_enabled");
}
bool EventsManager::IsGameAnalyticsEnabled() {
    return Config::Current().GetBool("analytics_gameanalytics_enabled");
}

FacebookAppEvents& EventsManager::Facebook() {
    return Get().facebook;
}
FirebaseAnalytics& EventsManager::Firebase() {
    return Get().firebase;
}
GameAnalytics& EventsManager::GameAnalyticsService() {
    return Get().gameAnalytics;
}
void EventsManager::ResetForTests() {
    ServicesSlot().reset();
}

// ---- start-up

void EventsManager::InitializeAnalyticsEvents() {
    Services& services = Get();
    if (services.initialized)
        return;
    services.initialized = true;
    if (IsGameAnalyticsEnabled()) {
        const Config& config = Config::Current();
        services.gameAnalytics.Initialize(config.Get("analytics_gameanalytics_game_key"),
                                          config.Get("analytics_gameanalytics_secret_key"));
    }
    if (IsFacebookAnalyticsEnabled()) {
        FacebookAppEvents& facebook = services.facebook;
        if (facebook.IsInitialized()) {
            facebook.ActivateApp();
        } else {
            facebook.Init([&facebook] {
                if (facebook.IsInitialized())
                    facebook.ActivateApp();
                else
                    engine::Log::Warning(FACEBOOK_INIT_FAILED);
            });
        }
    }
}

// ---- sending

void EventsManager::SendAnalyticsEvent(const std::string& eventName) {
    if (IsTestModeEnabled())
        engine::Log::Info("[Analytics] {}", eventName);
    Services& services = Get();
    if (IsFacebookAnalyticsEnabled())
        services.facebook.LogAppEvent(eventName);
    if (IsFirebaseAnalyticsEnabled())
        services.firebase.LogEvent(eventName);
    if (IsGameAnalyticsEnabled())
        services.gameAnalytics.NewDesignEvent(eventName);
}

void EventsManager::SendAnalyticsEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
    std::string designEvent = eventName;
    for (const auto& [name, value] : eventData) {
        designEvent += ':';
        if (const auto* number = std::get_if<int>(&value))
            designEvent += std::to_string(*number);
        else
            designEvent += std::get<std::string>(value);
    }
    if (IsTestModeEnabled())
        engine::Log::Info("[Analytics] {}", designEvent);
    Services& services = Get();
    if (IsFacebookAnalyticsEnabled())
        services.facebook.LogAppEvent(eventName, std::nullopt, &eventData);
    if (IsFirebaseAnalyticsEnabled())
        services.firebase.LogEvent(eventName, ConvertDictionaryDataToParameters(eventData));
    if (IsGameAnalyticsEnabled())
        services.gameAnalytics.NewDesignEvent(designEvent);
}

std::string EventsManager::GetParameterValue(int number) {
    std::string text = std::to_string(number);
    if (number < Constants::MAX_NUMBER_WITH_PADDING &&
        text.size() < static_cast<size_t>(Constants::PADDING_LEFT_TOTAL_WIDTH))
        text.insert(0, Constants::PADDING_LEFT_TOTAL_WIDTH - text.size(), Constants::ZERO_CHAR);
    return text;
}

std::vector<FirebaseAnalytics::Parameter>
EventsManager::ConvertDictionaryDataToParameters(const AnalyticsEventData& eventData) {
    std::vector<FirebaseAnalytics::Parameter> parameters;
    parameters.reserve(eventData.size());
    for (const auto& [name, value] : eventData) {
        if (const auto* number = std::get_if<int>(&value))
            parameters.emplace_back(name, static_cast<std::int64_t>(*number));
        else
            parameters.emplace_back(name, std::get<std::string>(value));
    }
    return parameters;
}

// ---- the catalogue

void EventsManager::SendPlayWithFriendEvent() {
    SendAnalyticsEvent(PLAY_WITH_FRIEND);
}
void EventsManager::SendPlayWithBotEvent() {
    SendAnalyticsEvent(PLAY_WITH_BOT);
}
void EventsManager::SendBackToMenuInBotSelectionViewEvent() {
    SendAnalyticsEvent(BACK_TO_MENU_IN_BOT_SELECTION_VIEW);
}
void EventsManager::SendBackToMenuInPvPModeEvent() {
    SendAnalyticsEvent(BACK_TO_MENU_IN_PVP_MODE);
}
void EventsManager::SendBackToMenuInPvEModeEvent(Enums::AIDifficulty difficulty) {
    SendAnalyticsEvent(BACK_TO_MENU_IN_PVE_MODE, One(DIFFICULTY_LEVEL, Name(difficulty)));
}
void EventsManager::SendStartGameWithBotEvent(Enums::AIDifficulty difficulty) {
    SendAnalyticsEvent(START_GAME_WITH_BOT, One(DIFFICULTY_LEVEL, Name(difficulty)));
}
void EventsManager::SendPlayGameInSessionEvent(int gamesInSession) {
    SendAnalyticsEvent(GAME_PLAYED_IN_SESSION,
                       One(GAME_IN_SESSION, GAME_PREFIX + GetParameterValue(gamesInSession)));
}
void EventsManager::SendWinInPvPModeEvent(Enums::PlayerType winner) {
    SendAnalyticsEvent(WIN_IN_PVP_MODE, One(WINNER, Name(winner)));
}
void EventsManager::SendWinInPvEModeEvent(Enums::AIDifficulty difficulty) {
    SendAnalyticsEvent(WIN_IN_PVE_MODE, One(DIFFICULTY_LEVEL, Name(difficulty)));
}
void EventsManager::SendLostInPvEModeEvent(Enums::AIDifficulty difficulty) {
    SendAnalyticsEvent(LOST_IN_PVE_MODE, One(DIFFICULTY_LEVEL, Name(difficulty)));
}
void EventsManager::SendDrawInPvEModeEvent(Enums::AIDifficulty difficulty) {
    SendAnalyticsEvent(DRAW_IN_PVE_MODE, One(DIFFICULTY_LEVEL, Name(difficulty)));
}
void EventsManager::SendPlayAgainInPvPModeEvent() {
    SendAnalyticsEvent(PLAY_AGAIN_IN_PVP_MODE);
}
void EventsManager::SendPlayAgainInPvEModeEvent(Enums::AIDifficulty difficulty) {
    SendAnalyticsEvent(PLAY_AGAIN_IN_PVE_MODE, One(DIFFICULTY_LEVEL, Name(difficulty)));
}
void EventsManager::SendPlayGameEvent(bool hasPlayer1Won) {
    SendAnalyticsEvent(PLAY_GAME, One(RESULT, hasPlayer1Won ? WIN_RESULT : LOST_RESULT));
}
void EventsManager::SendArrowClickEvent() {
    SendAnalyticsEvent(ARROW_CLICK);
}
void EventsManager::SendCorrectEmptyFieldClickEvent() {
    SendAnalyticsEvent(CORRECT_FIELD_CLICK);
}
void EventsManager::SendIncorrectEmptyFieldClickEvent() {
    SendAnalyticsEvent(INCORRECT_FIELD_CLICK);
}
void EventsManager::SendShowTutorialEvent() {
    SendAnalyticsEvent(SHOW_TUTORIAL);
}
void EventsManager::SendPlayCampaignModeEvent() {
    SendAnalyticsEvent(PLAY_CAMPAIGN);
}
void EventsManager::SendWinInCampaignModeEvent(int levelID) {
    SendAnalyticsEvent(WIN_IN_CAMPAIGN, One(LEVEL, GetParameterValue(levelID)));
}
// A lost or drawn level is reported by its plain number ("7"), as the catalogue lists it; only a won
// level is padded ("07").
void EventsManager::SendLostInCampaignModeEvent(int levelID) {
    SendAnalyticsEvent(LOST_IN_CAMPAIGN, One(LEVEL, std::to_string(levelID)));
}
void EventsManager::SendDrawInCampaignModeEvent(int levelID) {
    SendAnalyticsEvent(DRAW_IN_CAMPAIGN, One(LEVEL, std::to_string(levelID)));
}
void EventsManager::SendGiveFeedbackEvent() {
    SendAnalyticsEvent(GIVE_FEEDBACK);
}
void EventsManager::SendDontGiveFeedbackEvent() {
    SendAnalyticsEvent(DONT_GIVE_FEEDBACK);
}
void EventsManager::SendCollectRewardEvent(int day) {
    SendAnalyticsEvent(COLLECT_REWARD, One(DAY, GetParameterValue(day)));
}
void EventsManager::SendDailyRewardCollectedEvent(const std::string& rewardID) {
    SendAnalyticsEvent(DAILY_REWARD_COLLECTED, One(DAY, rewardID));
}
void EventsManager::SendClickRankingGameEvent() {
    SendAnalyticsEvent(CLICK_RANKING_GAME);
}
void EventsManager::SendRankingGameSearchingCancelledEvent() {
    SendAnalyticsEvent(RANKING_GAME_SEARCHING_CANCELLED);
}
void EventsManager::SendRankingGameFinishedEvent(Enums::MatchResult result) {
    SendAnalyticsEvent(RANKING_GAME_FINISHED, One(RESULT, Name(result)));
}
void EventsManager::SendTurnSkippedInRankingMatchEvent() {
    SendAnalyticsEvent(TURN_SKIPPED_IN_RANKING_MATCH);
}
void EventsManager::SendUnlockedTokensEvent(const std::string& tokenID) {
    SendAnalyticsEvent(UNLOCKED_TOKENS, One(TOKEN_ID, tokenID));
}
void EventsManager::SendRankingPopUpViewedEvent() {
    SendAnalyticsEvent(RANKING_POP_UP_VIEWED);
}
void EventsManager::SendDailyPopUpViewedEvent() {
    SendAnalyticsEvent(DAILY_POP_UP_VIEWED);
}
void EventsManager::SendTutorialSkippedEvent() {
    SendAnalyticsEvent(TUTORIAL_SKIPPED);
}
void EventsManager::SendTutorialFinishedEvent() {
    SendAnalyticsEvent(TUTORIAL_FINISHED);
}
void EventsManager::SendShowTutorialStepEvent(Enums::TutorialStep tutorialStep) {
    SendAnalyticsEvent(TUTORIAL_STEP, One(TUTORIAL_STEP_PARAMETER, Name(tutorialStep)));
}

} // namespace game::AnalyticsEvents
