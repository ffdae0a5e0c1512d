#include "game/services/MobileAds.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {
// The service as the current world (the running game) started it: a world system, so a game that
// starts again starts it anew. Null while no world runs: then nothing is started.
struct MobileAdsState {
    explicit MobileAdsState(engine::World&) {}
    bool initialized = false;
    std::string appId;
};
MobileAdsState* Current() {
    engine::World* world = engine::World::Current();
    return world ? &world->GetSystem<MobileAdsState>() : nullptr;
}
const std::string NO_APP_ID;
} // namespace

void MobileAds::Initialize(const std::string& appId, std::function<void(bool)> onInitialized) {
    const bool initialized = !appId.empty();
    if (MobileAdsState* state = Current()) {
        state->appId = appId;
        state->initialized = initialized;
    }
    if (initialized)
        engine::Log::Info("[Ads] Mobile ads initialised with application ID '{}'", appId);
    else
        engine::Log::Warning("[Ads] Mobile ads not initialised: the setting 'ads_app_id' is empty");
    if (onInitialized)
        onInitialized(initialized);
}

bool MobileAds::IsInitialized() {
    const MobileAdsState* state = Current();
    return state && state->initialized;
}

const std::string& MobileAds::AppId() {
    const MobileAdsState* state = Current();
    return state ? state->appId : NO_APP_ID;
}

} // namespace game
