#include "app/scenes/GameSceneBuilder.h"

#include "app/scenes/ManagersBuilder.h"
#include "app/scenes/SceneColors.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/Enums.h"
#include "game/ui/CameraSizeController.h"
#include "game/ui/InterfaceScalerRatioSetup.h"
#include "game/ui/WidgetBuilders.h"

namespace game {

using namespace engine;

void GameSceneBuilder::Build(World& world) {
    World::CreationBatch batch(world);
    ManagersBuilder::Build(world);

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<render::Camera>(CAMERA_SIZE).SetBackgroundColor(SceneColors::TABLE);
    world.CreateObject("CameraSizeController")
        .AddComponent<CameraSizeController>()
        .SetBoardWidth(BOARD_WIDTH);

    ui::Canvas& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
    GameObject& canvasObject = canvas.GetGameObject();
    canvasObject.AddComponent<InterfaceScalerRatioSetup>();
    auto& title = WidgetBuilders::BuildLabel(canvasObject, "Title", "Edgewise", 120, {1000, 170}, {0, 760});
    title.SetFont("DejaVu Sans Bold");
    title.SetColor(engine::Color::FromRGBA8(255, 200, 58));

    BoardBuilder::Build(world);
}

} // namespace game
