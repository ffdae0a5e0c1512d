/*
 * Checks the camera's pixel-to-world mapping in both directions and how the main camera is picked.
 * The first test puts a camera of size 8 off the origin, runs known point pairs each way, then
 * turns the same camera and repeats the round trip. The second switches cameras off one at a time
 * and asks again which one is main. Pixel y grows downwards while world y grows upwards.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

TEST(Camera, MapsScreenPixelsToWorldAndBack) {
    World world;
    auto& obj = world.CreateObject("Main Camera");
    obj.SetPosition({1, 2, -10});
    auto& cam = obj.AddComponent<Camera>(8.0f);
    const Vec2 screen{1080, 1920};
    struct Case {
        Vec2 pixels, world;
    };
    // 8 units above and below the centre; 4.5 units left and right at 9:16.
    const Case cases[] = {
        {{540, 960}, {1, 2}},
        {{0, 0}, {1 - 4.5f, 2 + 8}},
        {{1080, 1920}, {1 + 4.5f, 2 - 8}},
        {{810, 480}, {1 + 2.25f, 2 + 4}},
    };
    // The 1920 pixels of height cover 16 units, so one unit is 120 pixels: x 810 is 270 right of
    // the centre, which is 2.25 units.
    for (const auto& c : cases) {
        const Vec2 w = cam.ScreenToWorld(c.pixels, screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        const Vec2 back = cam.WorldToScreen(c.world, screen);
        EXPECT_NEAR(back.x, c.pixels.x, 1e-2f);
        EXPECT_NEAR(back.y, c.pixels.y, 1e-2f);
    }
    // The same world point on a half-size window lands on half the pixels.
    const Vec2 half = cam.WorldToScreen({1 + 2.25f, 2 + 4}, {540, 960});
    EXPECT_NEAR(half.x, 405, 1e-2f);
    EXPECT_NEAR(half.y, 240, 1e-2f);
    const Rect view = cam.ViewRect(screen);
    EXPECT_NEAR(view.width, 9, 1e-5f);
    EXPECT_NEAR(view.height, 16, 1e-5f);

    // A camera turned a quarter: the screen's right points to world +y.
    obj.SetRotation(90);
    const Vec2 right = cam.ScreenToWorld({1080, 960}, screen);
    EXPECT_NEAR(right.x, 1, 1e-4f);
    EXPECT_NEAR(right.y, 2 + 4.5f, 1e-4f);
    const Vec2 back = cam.WorldToScreen(right, screen);
    EXPECT_NEAR(back.x, 1080, 1e-2f);
    EXPECT_NEAR(back.y, 960, 1e-2f);

    EXPECT_THROW(cam.ScreenToWorld({0, 0}, {0, 100}), std::invalid_argument);
    EXPECT_THROW(cam.SetOrthographicSize(0), std::invalid_argument);
}

TEST(Camera, MainIsTheFirstActiveEnabledCamera) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& a = world.CreateObject("A").AddComponent<Camera>();
    auto& b = world.CreateObject("B").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &a);
    // A disabled component is passed over, and below so is an enabled one on an inactive object.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b);
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
