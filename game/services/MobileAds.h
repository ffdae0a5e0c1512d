#pragma once
// The mobile ads service, as the game uses it: initialisation with the application's ad-network ID and
// nothing else. The game shows no advertisement, so this adapter can request none: it has no banner,
// interstitial or rewarded calls at all.
#include <functional>
#include <string>

namespace game {

class MobileAds {
public:
    MobileAds() = delete;

    // Starts the service for `appId`, logs it, then reports to `onInitialized` (whose outcome the game
    // does not look at).
    static void Initialize(const std::string& appId,
                           std::function<void(bool initialized)> onInitialized = {});
    static bool IsInitialized();
    // The ID the service was started with; empty before. The start-up is the current world's (the
    // running game's): a new world starts with the service not started.
    static const std::string& AppId();
};

} // namespace game
