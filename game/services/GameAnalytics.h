#pragma once
// The GameAnalytics service, as the game uses it: initialise, and add a design event by its
// identifier ("Name:Value:..."). It writes what it would send to "analytics-gameanalytics.jsonl":
//
//   {"initialize":{"gameKey":"..."}}
//   {"designEvent":"WinInPvEMode:Easy"}
//
// The secret key signs the service's requests and never goes anywhere else: not into the file, not
// into the log.
#include "game/services/AnalyticsEventFile.h"

#include <string>

namespace game {

class GameAnalytics {
public:
    static constexpr const char* FILE_NAME = "analytics-gameanalytics.jsonl";

    // The settings "analytics_gameanalytics_game_key" and "analytics_gameanalytics_secret_key".
    void Initialize(const std::string& gameKey, const std::string& secretKey);
    bool IsInitialized() const { return _initialized; }
    void NewDesignEvent(const std::string& eventId);

    AnalyticsEventFile& File() { return _file; }

private:
    bool _initialized = false;
    bool _hasSecretKey = false;
    AnalyticsEventFile _file{FILE_NAME};
};

} // namespace game
