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

    // The game scene's menu, then Settings, then "Change nickname": the nickname popup over Settings.
    void OpenTheNicknamePopupFromSettings() {
        LoadScene(Scenes::GAME);
        StepSeconds(3.0f);
        Tap("MainMenu/MainMenuScreen/SettingsButton");
        StepSeconds(0.6f);
        Tap("SettingsCanvas/SettingsWindow/Panel/ChangeNicknameButton");
        StepSeconds(0.6f);
    }
};

} // namespace game::testing
