#include "app/scenes/StartSceneBuilder.h"

#include "app/scenes/SceneColors.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "game/audio/GameSounds.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/Splash.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void StartSceneBuilder::Build(World& world) {
    // The sounds are synthesised on worker threads while the splash shows, so the game scene finds them
    // ready and no frame waits for the music.
    GameSounds::Prepare();
    World::CreationBatch batch(world);

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<render::Camera>(5.0f).SetBackgroundColor(SceneColors::SPLASH_SKY);

    // The cover starts transparent and lets input through; the loader fades it in when asked.
    Canvas& loaderCanvas = WidgetBuilders::BuildCanvas(world, "SceneLoader", LOADER_SORTING_ORDER);
    GameObject& loader = loaderCanvas.GetGameObject();
    auto& cover = loader.AddComponent<ControlGroup>();
    cover.SetAlpha(0.0f);
    cover.SetBlocksRaycasts(false);
    auto& coverImage = WidgetBuilders::BuildStretched(loader, "Cover").GetGameObject().AddComponent<Image>();
    coverImage.SetColor(SceneColors::COVER);
    loader.AddComponent<SceneLoader>();

    Canvas& splashCanvas = WidgetBuilders::BuildCanvas(world, "Splash");
    GameObject& splash = splashCanvas.GetGameObject();
    splash.AddComponent<InterfaceScalerRatioSetup>();
    // The sky is the camera's background: a full-screen image of the same colour would only cost a fill.
    // A soft lighter band behind the logo.
    auto& glow = WidgetBuilders::BuildRect(splash, "Glow", {1080, 760}, {0, 120})
                     .GetGameObject()
                     .AddComponent<Image>();
    glow.SetColor(SceneColors::SPLASH_GLOW);
    auto& logo =
        WidgetBuilders::BuildRect(splash, "Logo", {900, 500}, {0, 140}).GetGameObject().AddComponent<Image>();
    logo.SetSprite("SplashLogo");
    logo.SetPreserveAspect(true);
    auto& tagline =
        WidgetBuilders::BuildLabel(splash, "Tagline", "Four in a line wins", 56, {900, 100}, {0, -260});
    tagline.SetColor(SceneColors::INK);
    splash.AddComponent<Splash>().SetSplashTime(SPLASH_SECONDS);
}

} // namespace game
