#include "app/scenes/GameSceneBuilder.h"

#include "app/scenes/DailyLoginWindowBuilder.h"
#include "app/scenes/GameScreensBuilder.h"
#include "app/scenes/LeaderboardsWindowBuilder.h"
#include "app/scenes/LoadingSpinnerBuilder.h"
#include "app/scenes/ManagersBuilder.h"
#include "app/scenes/ProfileBuilder.h"
#include "app/scenes/SceneColors.h"
#include "app/scenes/SceneMatchServices.h"
#include "app/scenes/SettingsWindowBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/Enums.h"
#include "game/match/GameManager.h"
#include "game/shell/CameraSizeController.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;

void GameSceneBuilder::Build(World& world) {
    World::CreationBatch batch(world);
    // First, so that the profile is loaded before any other creation hook asks for it.
    ProfileBuilder::Build(world);
    ManagersBuilder::Build(world);

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<render::Camera>(CAMERA_SIZE).SetBackgroundColor(SceneColors::TABLE);
    world.CreateObject("CameraSizeController")
        .AddComponent<CameraSizeController>()
        .SetBoardWidth(BOARD_WIDTH);

    BoardBuilder::Build(world).SetServices(std::make_shared<SceneMatchServices>());
    // The menu first seen, the match screen, the result windows and the popups around the board.
    GameScreensBuilder::Build(world);
    LeaderboardsWindowBuilder::Build(world);
    DailyLoginWindowBuilder::Build(world);
    SettingsWindowBuilder::Build(world);
    LoadingSpinnerBuilder::Build(world);
}

} // namespace game
