#include "game/services/AdsManager.h"

#include "game/core/Config.h"
#include "game/services/MobileAds.h"

namespace game {

void AdsManager::Awake() {
    Singleton::Awake();
    _appId = Config::Current().Get("ads_app_id");
}

void AdsManager::Start() {
    // The outcome does not matter to the game.
    MobileAds::Initialize(_appId);
}

} // namespace game
