#include "game/services/MobileAds.h"

#include "engine/core/Log.h"

namespace game {

namespace {
struct State {
    bool initialized = false;
    std::string appId;
};
State& Current() {
    static State state;
    return state;
}
} // namespace

void MobileAds::Initialize(const std::string& appId, std::function<void(bool)> onInitialized) {
    State& state = Current();
    state.appId = appId;
    state.initialized = !appId.empty();
    if (state.initialized)
        engine::Log::Info("[Ads] Mobile ads initialised with application ID '{}'", appId);
    else
        engine::Log::Warning("[Ads] Mobile ads not initialised: the setting 'ads_app_id' is empty");
    if (onInitialized)
        onInitialized(state.initialized);
}

bool MobileAds::IsInitialized() {
    return Current().initialized;
}

const std::string& MobileAds::AppId() {
    return Current().appId;
}

void MobileAds::ResetForTests() {
    Current() = State{};
}

} // namespace game
