#pragma once
// The three analytics services' adapters as one running game (one world) holds them, with whether the
// game's start-up has run and the one event of their files' lines. A world system: a game that starts
// again starts with fresh adapters and runs its own start-up, and two games side by side each write
// through their own and hear only their own lines. The Facebook application ID is read from the
// settings when the world first uses analytics.
#include "engine/core/Event.h"
#include "game/services/FacebookAppEvents.h"
#include "game/services/FirebaseAnalytics.h"
#include "game/services/GameAnalytics.h"

#include <string>
#include <utility>

namespace engine {
class World;
}

namespace game {

class AnalyticsAdapters {
public:
    explicit AnalyticsAdapters(engine::World&);
    AnalyticsAdapters(const AnalyticsAdapters&) = delete;
    AnalyticsAdapters& operator=(const AnalyticsAdapters&) = delete;

    // The running world's adapters; null while no world runs.
    static AnalyticsAdapters* Current();

    FacebookAppEvents& Facebook() { return _facebook; }
    FirebaseAnalytics& Firebase() { return _firebase; }
    GameAnalytics& GameAnalyticsService() { return _gameAnalytics; }

    // The start-up runs once per world: the first call answers true and marks it done.
    bool BeginStartUp() { return !std::exchange(_started, true); }

    // Raised after each line any of the three files took, with the file's name and the line (without
    // its line break): the order of the lines across the services' files.
    engine::Event<const std::string&, const std::string&> OnLineWritten;

private:
    FacebookAppEvents _facebook;
    FirebaseAnalytics _firebase;
    GameAnalytics _gameAnalytics;
    bool _started = false;
    engine::SubscriptionBag _files; // the files' lines, raised again as this world's
};

} // namespace game
