/*
 * Runs the start-up chain in simulated time: the splash asks the scene loader for the game scene,
 * and the loader covers the screen, loads, and uncovers it again. StartUp registers both scenes,
 * and a test must call RegisterScenes before it loads scene 0; after that the loader is reached
 * through its singleton. Progress is read from the cover's alpha, the loaded event and the frame
 * at which the game scene was built. The last two tests check what the scaler setup and the camera
 * controller derive from the screen's shape.
 */
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/UiScreen.h"
#include "game/shell/CameraSizeController.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/Splash.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;

namespace {
// A fixed step keeps the timings below the same on each run.
constexpr float STARTUP_FRAME = 1.0f / 60.0f;

struct StartUp : ::testing::Test {
    World world;
    int gameSceneBuilt = -1; // frame at which the game scene was built

    void RegisterScenes() {
        world.RegisterScene(0, "Start", [](World& w) {
            auto& loader = w.CreateObject("SceneLoader");
            // The cover starts out transparent, and its group is in place before the loader that
            // fades it.
            loader.AddComponent<ui::ControlGroup>().SetAlpha(0.0f);
            loader.AddComponent<SceneLoader>();
            w.CreateObject("Splash").AddComponent<Splash>();
        });
        world.RegisterScene(1, "Game", [this](World& w) {
            gameSceneBuilt = static_cast<int>(w.GetClock().frameCount);
            w.CreateObject("Board");
        });
    }
    // Usable only once scene 0 is loaded, since its builder provides the loader and the control
    // group read here.
    float CoverAlpha() { return SceneLoader::Instance()->GetControlGroup()->Alpha(); }
};
} // namespace

TEST_F(StartUp, SplashWaitsThreeSecondsThenTheCoveredLoadRevealsTheGameScene) {
    RegisterScenes();
    int loaded = -1;
    world.LoadScene(0);
    auto sub = SceneLoader::Instance()->OnSceneLoaded.Subscribe([&](int i) { loaded = i; });
    // Stops just short of the splash's three seconds; the 0.1 s step below then ends just past
    // them, at 3.05 s.
    world.StepSeconds(2.95f, STARTUP_FRAME);
    EXPECT_FALSE(SceneLoader::Instance()->NextSceneIsLoading());
    world.StepSeconds(0.1f, STARTUP_FRAME);
    EXPECT_TRUE(SceneLoader::Instance()->NextSceneIsLoading()); // asked at 3 s
    // Input is blocked from the start of the cover's fade-in, not only once it is opaque.
    EXPECT_TRUE(SceneLoader::Instance()->GetControlGroup()->BlocksRaycasts());

    world.StepSeconds(1.0f, STARTUP_FRAME); // the cover fades in over a second before loading starts
    EXPECT_NEAR(CoverAlpha(), 1.0f, 1e-4f);
    world.StepSeconds(0.2f, STARTUP_FRAME);
    EXPECT_GE(gameSceneBuilt, 0);
    EXPECT_NE(world.Find("Board"), nullptr);
    EXPECT_EQ(world.Find("Splash"), nullptr);
    ASSERT_NE(world.Find("SceneLoader"), nullptr); // the loader survives the change of scene
    EXPECT_EQ(loaded, 1);
    EXPECT_GT(CoverAlpha(), 0.9f); // still covered while the new scene comes up

    // The fade-out takes about a second, and the rest is margin.
    world.StepSeconds(1.2f, STARTUP_FRAME);
    EXPECT_NEAR(CoverAlpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(SceneLoader::Instance()->GetControlGroup()->BlocksRaycasts());
}

TEST_F(StartUp, ALoadThatStaysBelowNinetyPercentKeepsTheCoverOpaque) {
    RegisterScenes();
    // Eight seconds at 60 frames a second are 480 frames, so a load spread over 100000 frames is
    // nowhere near done when the test ends.
    world.SetBackgroundLoadFrames(100000);
    world.LoadScene(0);
    world.StepSeconds(8.0f, STARTUP_FRAME);
    EXPECT_NEAR(CoverAlpha(), 1.0f, 1e-4f);
    EXPECT_LT(gameSceneBuilt, 0);
    EXPECT_TRUE(SceneLoader::Instance()->NextSceneIsLoading());
}

TEST_F(StartUp, ASecondLoadAskedWhileTheFirstIsFinishingKeepsTheCoverUpForItsOwnLoad) {
    RegisterScenes();
    std::vector<int> loaded;
    // Asked again while the first load is activating its scene, after its activation was allowed.
    bool askedAgain = false;
    auto again = world.OnSceneActivated.Subscribe([&](int index) {
        // exchange returns the old value while setting the flag, so the second load is asked for
        // once. Without it, each activation of scene 1 would ask for another.
        if (index == 1 && !std::exchange(askedAgain, true))
            SceneLoader::Instance()->LoadScene(1);
    });
    world.LoadScene(0);
    auto sub = SceneLoader::Instance()->OnSceneLoaded.Subscribe([&](int i) { loaded.push_back(i); });
    bool covered = false;
    float lowestWhileCovered = 1.0f;
    // Ends at eight simulated seconds, so a load that does not finish fails the check below
    // instead of looping on.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        world.Step(STARTUP_FRAME);
        if (loaded.size() >= 2)
            break; // this frame began the second load's fade-out
        // Latches at full opacity, which keeps the first fade-in out of the lowest value recorded
        // below.
        covered = covered || CoverAlpha() >= 1.0f;
        if (covered)
            lowestWhileCovered = std::min(lowestWhileCovered, CoverAlpha());
    }
    ASSERT_EQ(loaded, (std::vector<int>{1, 1}));
    EXPECT_EQ(lowestWhileCovered, 1.0f) << "the first load ended without uncovering the screen";
    world.StepSeconds(1.2f, STARTUP_FRAME);
    EXPECT_NEAR(CoverAlpha(), 0.0f, 1e-4f) << "the second load uncovers it";
    EXPECT_FALSE(SceneLoader::Instance()->GetControlGroup()->BlocksRaycasts());
}

// The dividing line is width / height = 9 / 16 = 0.5625. A 1080x2340 screen gives about 0.46 and
// 1080x1920 exactly 0.5625, so both follow the width (0). A 1536x2048 screen gives 0.75 and
// follows the height (1).
TEST(InterfaceScalerRatioSetupTest, ScalesWithHeightOnlyWhenWiderThanNineBySixteen) {
    struct Case {
        Vec2 screen;
        float match;
    } cases[] = {{{1080, 2340}, 0.0f}, // 9:19.5 phone
                 {{1080, 1920}, 0.0f}, // exactly 9:16
                 {{1536, 2048}, 1.0f}, // 3:4 tablet
                 {{1920, 1080}, 1.0f}};
    for (const auto& c : cases) {
        World world;
        // The size is set before the components are added, so they find the case's screen when
        // they start.
        ui::UiScreen::Of(world).SetSize(c.screen);
        auto& root = world.CreateObject("Canvas");
        auto& scaler = root.AddComponent<ui::CanvasScaler>();
        root.AddComponent<InterfaceScalerRatioSetup>();
        EXPECT_EQ(scaler.MatchWidthOrHeight(), c.match) << c.screen.x << "x" << c.screen.y;
    }
}

// The orthographic size is half the visible height. On a 500x1000 screen the aspect is 0.5, so a
// board 10 wide needs a height of 20 and a size of 10. A board 4 wide would need only size 4, so
// the camera keeps its 5.
TEST(CameraSizeControllerTest, WidensTheCameraToTheBoardButNeverZoomsIn) {
    struct Case {
        float board, size;
        Vec2 screen;
        float expected;
    } cases[] = {{10.0f, 5.0f, {500, 1000}, 10.0f}, {4.0f, 5.0f, {500, 1000}, 5.0f}};
    for (const auto& c : cases) {
        World world;
        ui::UiScreen::Of(world).SetSize(c.screen);
        world.CreateObject("Main Camera").AddComponent<render::Camera>(c.size);
        auto& obj = world.CreateObject("CameraSize");
        // Held inactive until the board width is set, so the controller starts with that width.
        obj.SetActive(false);
        auto& controller = obj.AddComponent<CameraSizeController>();
        controller.SetBoardWidth(c.board);
        obj.SetActive(true);
        EXPECT_FLOAT_EQ(render::Camera::Main(world)->OrthographicSize(), c.expected);
        EXPECT_FLOAT_EQ(controller.GetCameraHeight(), 2 * c.expected);
        // The width is 2 x size x aspect, which at an aspect of 0.5 equals the size itself.
        EXPECT_FLOAT_EQ(controller.GetCameraWidth(), c.expected);
    }
}
