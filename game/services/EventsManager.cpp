#include "game/services/EventsManager.h"

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"

#include <memory>

namespace game::AnalyticsEvents {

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
    Send(eventName, nullptr, {});
}

void EventsManager::SendAnalyticsEvent(const std::string& eventName, const AnalyticsEventData& eventData) {
    Send(eventName, &eventData, {});
}

void SendCatalogueEvent(const char* name, const AnalyticsEventData& data, AnalyticsServices services) {
    EventsManager::Send(name, data.empty() ? nullptr : &data, services);
}

// Without parameters (`eventData` null) each service gets the plain name.
void EventsManager::Send(const std::string& eventName, const AnalyticsEventData* eventData,
                         AnalyticsServices to) {
    std::string designEvent = eventName;
    if (eventData) {
        for (const auto& [name, value] : *eventData) {
            designEvent += ':';
            if (const auto* number = std::get_if<int>(&value))
                designEvent += std::to_string(*number);
            else
                designEvent += std::get<std::string>(value);
        }
    }
    if (IsTestModeEnabled())
        engine::Log::Info("[Analytics] {}", designEvent);
    Services& services = Get();
    if (to.facebook && IsFacebookAnalyticsEnabled()) {
        if (eventData)
            services.facebook.LogAppEvent(eventName, std::nullopt, eventData);
        else
            services.facebook.LogAppEvent(eventName);
    }
    if (to.firebase && IsFirebaseAnalyticsEnabled()) {
        if (eventData)
            services.firebase.LogEvent(eventName, ConvertDictionaryDataToParameters(*eventData));
        else
            services.firebase.LogEvent(eventName);
    }
    if (to.gameAnalytics && IsGameAnalyticsEnabled())
        services.gameAnalytics.NewDesignEvent(designEvent);
}

void EventsManager::SendMatchFinishedEvents(const MatchRecord& match) {
    using Enums::GameMode;
    if (match.IsDraw()) {
        // A campaign match is reported under its level even without one (as level 0).
        if (match.mode == GameMode::Campaign)
            SendDrawInCampaignModeEvent(match.levelID.value_or(0));
        else if (match.mode == GameMode::PvE)
            SendDrawInPvEModeEvent(match.difficulty);
        return;
    }
    const bool hasPlayer1Won = match.HasPlayer1Won();
    if (match.mode == GameMode::Campaign && match.levelID) {
        if (hasPlayer1Won)
            SendWinInCampaignModeEvent(*match.levelID);
        else
            SendLostInCampaignModeEvent(*match.levelID);
    } else if (match.mode == GameMode::PvP) {
        SendWinInPvPModeEvent(*match.winner);
    } else if (match.mode == GameMode::PvE) {
        if (hasPlayer1Won)
            SendWinInPvEModeEvent(match.difficulty);
        else
            SendLostInPvEModeEvent(match.difficulty);
    }
    SendPlayGameEvent(hasPlayer1Won);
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

} // namespace game::AnalyticsEvents
