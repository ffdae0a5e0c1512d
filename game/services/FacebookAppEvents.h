#pragma once
// The Facebook app events service, as the game uses it: initialise with a completion callback, ask
// whether it is initialised, activate the application, and log an app event with a name, an optional
// value to sum and optional parameters. It writes what it would send to "analytics-facebook.jsonl":
//
//   {"activateApp":true}
//   {"logAppEvent":"PlayWithBot"}
//   {"logAppEvent":"WinInPvEMode","parameters":{"difficulty_level":"Easy"}}
//   {"logAppEvent":"Purchase","valueToSum":4.99}
#include "game/services/AnalyticsEventData.h"
#include "game/services/AnalyticsEventFile.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

class FacebookAppEvents {
public:
    static constexpr const char* FILE_NAME = "analytics-facebook.jsonl";

    // The application ID is the per-build setting "analytics_facebook_app_id".
    explicit FacebookAppEvents(std::string appId = "") : _appId(std::move(appId)) {}

    bool IsInitialized() const { return _initialized; }
    // Initialises the service (it is ready when its file can be written), then calls `onInitComplete`,
    // which asks IsInitialized() for the outcome.
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                     const AnalyticsEventData* parameters = nullptr);

    const std::string& AppId() const { return _appId; }
    AnalyticsEventFile& File() { return _file; }

private:
    std::string _appId;
    bool _initialized = false;
    AnalyticsEventFile _file{FILE_NAME};
};

} // namespace game
