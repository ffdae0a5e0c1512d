/*
 * Raises every line from the three services' files again as this object's own event, and finds the
 * running world's adapters for callers that hold no world.
 */
#include "game/services/AnalyticsAdapters.h"

#include "engine/core/World.h"
#include "game/core/Config.h"

namespace game {

AnalyticsAdapters::AnalyticsAdapters(engine::World&)
    : _facebook(Config::Current().Get("analytics_facebook_app_id")) {
    // The handlers keep a pointer to this object, so it must stay where it was built.
    for (AnalyticsEventFile* file : {&_facebook.File(), &_firebase.File(), &_gameAnalytics.File()})
        _files += file->OnLineWritten.Subscribe(
            [this](const std::string& fileName, const std::string& line) { OnLineWritten(fileName, line); });
}

AnalyticsAdapters* AnalyticsAdapters::Current() {
    engine::World* world = engine::World::Current();
    return world ? &world->GetSystem<AnalyticsAdapters>() : nullptr;
}

} // namespace game
