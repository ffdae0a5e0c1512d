/*
 * Turns the game's reports into calls on the running world's adapters. Catalogue rows and both
 * SendAnalyticsEvent overloads end in Send, which joins name and values into one text for the log
 * and GameAnalytics, but hands Facebook and Firebase the name and parameters separately.
 * SendMatchFinishedEvents chooses the rows for a finished match. No state is kept here: the
 * switches are read on each call, and the start-up mark lives in the adapters.
 */
#include "game/services/EventsManager.h"

#include "engine/core/Log.h"
#include "game/core/Config.h"
#include "game/core/Constants.h"

namespace game::AnalyticsEvents {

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

// ---- start-up

void EventsManager::InitializeAnalyticsEvents() {
    AnalyticsAdapters* adapters = AnalyticsAdapters::Current();
    if (!adapters) {
        engine::Log::Warning("[Analytics] no game is running: the start-up reaches no service");
        return;
    }
    // Tested after the null check, so a call without a world does not use up the start-up. The
    // mark is set before the switches are read, so a service switched on later is not started in
    // this world.
    if (!adapters->BeginStartUp())
        return;
    if (IsGameAnalyticsEnabled()) {
        const Config& config = Config::Current();
        adapters->GameAnalyticsService().Initialize(config.Get("analytics_gameanalytics_game_key"),
                                                    config.Get("analytics_gameanalytics_secret_key"));
    }
    if (IsFacebookAnalyticsEnabled()) {
        FacebookAppEvents& facebook = adapters->Facebook();
        if (facebook.IsInitialized()) {
            facebook.ActivateApp();
        } else {
            // FacebookAppEvents::Init runs this callback before it returns, and the captured
            // reference is to a member of the world's adapters.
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
    // Empty data becomes null, so the services get the bare name. SendAnalyticsEvent with empty
    // data passes a real pointer instead, and they get an empty parameter list.
    EventsManager::Send(name, data.empty() ? nullptr : &data, services);
}

// Without parameters (`eventData` null) each service gets the plain name.
void EventsManager::Send(const std::string& eventName, const AnalyticsEventData* eventData,
                         AnalyticsServices to) {
    // Parameter names are left out: WinInCampaign with level "07" becomes "WinInCampaign:07".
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
    AnalyticsAdapters* adapters = AnalyticsAdapters::Current();
    if (!adapters) {
        engine::Log::Warning("[Analytics] no game is running: the event {} reaches no service", designEvent);
        return;
    }
    // Logged before the service switches are looked at, so in test mode an event shows even if no
    // service takes it.
    if (IsTestModeEnabled())
        engine::Log::Info("[Analytics] {}", designEvent);
    if (to.facebook && IsFacebookAnalyticsEnabled()) {
        if (eventData)
            adapters->Facebook().LogAppEvent(eventName, std::nullopt, eventData);
        else
            adapters->Facebook().LogAppEvent(eventName);
    }
    if (to.firebase && IsFirebaseAnalyticsEnabled()) {
        if (eventData)
            adapters->Firebase().LogEvent(eventName, ConvertDictionaryDataToParameters(*eventData));
        else
            adapters->Firebase().LogEvent(eventName);
    }
    if (to.gameAnalytics && IsGameAnalyticsEnabled())
        adapters->GameAnalyticsService().NewDesignEvent(designEvent);
}

void EventsManager::SendMatchFinishedEvents(const MatchRecord& match) {
    using Enums::GameMode;
    // Draws leave early because PlayGame can only say Win or Lost, and the PvP branch below reads
    // the winner.
    if (match.IsDraw()) {
        // A campaign match is reported under its level even without one (as level 0).
        if (match.mode == GameMode::Campaign)
            SendDrawInCampaignModeEvent(match.levelID.value_or(0));
        else if (match.mode == GameMode::PvE)
            SendDrawInPvEModeEvent(match.difficulty);
        // A draw in any other mode, PvP included, sends nothing.
        return;
    }
    const bool hasPlayer1Won = match.HasPlayer1Won();
    // A decided campaign match without a level fits no branch here and sends only PlayGame.
    if (match.mode == GameMode::Campaign && match.levelID) {
        if (hasPlayer1Won)
            SendWinInCampaignModeEvent(*match.levelID);
        else
            SendLostInCampaignModeEvent(*match.levelID);
    } else if (match.mode == GameMode::PvP) {
        // The winner must hold a value here, as it is read without a test.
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
    // The size test keeps the unsigned subtraction from wrapping: "7" is one character short and
    // becomes "07", while "-5" already has two and stays.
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
        // The cast picks the 64-bit alternative, the one FirebaseAnalytics::LogEvent looks for.
        if (const auto* number = std::get_if<int>(&value))
            parameters.emplace_back(name, static_cast<std::int64_t>(*number));
        else
            parameters.emplace_back(name, std::get<std::string>(value));
    }
    return parameters;
}

} // namespace game::AnalyticsEvents
