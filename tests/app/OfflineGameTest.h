#pragma once
// The game scene with the game's own offline setting: no service is started and no answer ever comes,
// so the online features meet a game that is offline.
#include "app/OnlineService.h"
#include "app/scenes/Scenes.h"
#include "game/core/Config.h"
#include "tests/ui/ShellTest.h"

#include <optional>

namespace game::testing {

class OfflineGameTest : public ShellTest {
protected:
    std::optional<OnlineService> _service;

    OfflineGameTest() {
        Config settings;
        settings.Set("backend_url", OnlineService::OFFLINE);
        _service.emplace(settings);
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }
};

} // namespace game::testing
