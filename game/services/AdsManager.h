#pragma once
// Starts the mobile ads service when the scene starts, with the application's ad-network ID (the
// setting "ads_app_id"), and does nothing else: the game requests, loads and shows no advertisement.
#include "game/shell/Singleton.h"

#include <string>

namespace game {

class AdsManager : public Singleton<AdsManager> {
public:
    const std::string& AppId() const { return _appId; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _appId;
};

} // namespace game
