/*
 * Feeds pointer, wheel, text and key input and checks what game code reads from the static `Input`
 * calls frame by frame. Fed input waits until `World::Step` takes it in, then stays the same for
 * that whole frame; presses, releases, wheel and text last one frame, while a held button and the
 * pointer position persist.
 */
#include "engine/core/Input.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct ButtonState {
    bool down, held, up;
    bool operator==(const ButtonState&) const = default;
};
// Reads the three states together, so that one comparison also catches a flag that should have
// been off.
ButtonState Primary() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
}
} // namespace

TEST(Input, PrimaryButtonStatesAdvancePerFrame) {
    World world;
    const float dt = 1.0f / 60;
    Input::FeedPointerDown({10, 20});
    // Nothing changes until the next frame takes the input in.
    EXPECT_EQ(Primary(), (ButtonState{false, false, false}));
    world.Step(dt);
    EXPECT_EQ(Primary(), (ButtonState{true, true, false}));
    EXPECT_EQ(Input::MousePosition(), (Vec2{10, 20}));
    world.Step(dt);
    EXPECT_EQ(Primary(), (ButtonState{false, true, false}));
    Input::FeedPointerMove({30, 40});
    world.Step(dt);
    EXPECT_EQ(Primary(), (ButtonState{false, true, false}));
    EXPECT_EQ(Input::MousePosition(), (Vec2{30, 40}));
    Input::FeedPointerUp({31, 41});
    world.Step(dt);
    EXPECT_EQ(Primary(), (ButtonState{false, false, true}));
    world.Step(dt);
    EXPECT_EQ(Primary(), (ButtonState{false, false, false}));

    // A tap quicker than a frame: pressed and released in the same frame.
    Input::FeedPointerDown({5, 5});
    Input::FeedPointerUp({5, 5});
    world.Step(dt);
    // Both edges are reported, yet the button does not count as held, because it is up at the end
    // of the frame. The two samples keep the press and the release apart.
    EXPECT_EQ(Primary(), (ButtonState{true, false, true}));
    EXPECT_EQ(Input::System().PointerSamples().size(), 2u);

    // A release without a press is not a release.
    Input::FeedPointerUp({5, 5});
    world.Step(dt);
    EXPECT_EQ(Primary(), (ButtonState{false, false, false}));
}

TEST(Input, GameCodeSeesTheSameStateAllFrame) {
    World world;
    // Reads the release twice a frame, so four steps give eight entries. The third step takes in
    // the release and gives the one pair of `true`.
    struct Reader : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(Input::GetMouseButtonUp(0)); }
        void LateUpdate() override { seen.push_back(Input::GetMouseButtonUp(0)); }
    };
    auto& reader = world.CreateObject("Reader").AddComponent<Reader>();
    world.Step(0.016f);
    Input::FeedPointerDown({1, 1});
    world.Step(0.016f);
    Input::FeedPointerUp({1, 1});
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, false, false, false, true, true, false, false}));
}

TEST(Input, WheelSumsOverAFrameAndLastsOneFrame) {
    World world;
    Input::FeedScroll({0, 96});
    Input::FeedScroll({-10, 96});
    EXPECT_TRUE(Input::System().HasPendingInput());
    EXPECT_EQ(Input::ScrollDelta(), Vec2{}); // not before the next frame
    world.Step(0.016f);
    // The feeds are added per axis: 0 - 10 = -10 and 96 + 96 = 192.
    EXPECT_EQ(Input::ScrollDelta(), (Vec2{-10, 192}));
    EXPECT_FALSE(Input::System().HasPendingInput());
    world.Step(0.016f);
    EXPECT_EQ(Input::ScrollDelta(), Vec2{});
}

TEST(Input, TextKeysAndBadFeeds) {
    World world;
    Input::FeedText("Hé");
    Input::FeedKey(KeyCode::Backspace);
    Input::FeedText("llo");
    world.Step(0.016f);
    // The Backspace does not edit the string, which simply joins the text fed in the frame. Its
    // place between the two pieces is kept only in the samples, where it is the second of three.
    EXPECT_EQ(Input::InputString(), "Héllo");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    ASSERT_EQ(Input::System().TextSamples().size(), 3u);
    EXPECT_EQ(Input::System().TextSamples()[1].key, KeyCode::Backspace);
    world.Step(0.016f);
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));

    // Bad button numbers throw on reading as well as on feeding. Infinite or NaN coordinates are
    // refused when fed, before they can reach a frame's state.
    EXPECT_THROW(Input::GetMouseButtonUp(3), std::out_of_range);
    EXPECT_THROW(Input::FeedPointerDown({0, 0}, -1), std::out_of_range);
    EXPECT_THROW(Input::FeedPointerMove({std::numeric_limits<float>::infinity(), 0}), std::invalid_argument);
    EXPECT_THROW(Input::FeedScroll({0, std::numeric_limits<float>::quiet_NaN()}), std::invalid_argument);
    EXPECT_EQ(ParseKeyCode("Return"), KeyCode::Return);
    EXPECT_EQ(ParseKeyCode("Enter"), std::nullopt);
    EXPECT_EQ(ToString(KeyCode::Escape), "Escape");
}
