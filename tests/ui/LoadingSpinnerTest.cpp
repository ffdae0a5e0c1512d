// The loading spinner's wait: shown and taking input until the answer, one wait at a time, the icon
// turning in steps, and never longer than its bound on the wall clock.
#include "game/shell/LoadingSpinner.h"

#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace game {
namespace {

using engine::World;

constexpr float SPINNER_FRAME = 0.02f;

class LoadingSpinnerTest : public ::testing::Test {
protected:
    LoadingSpinnerTest() {
        // As a scene builds it: the parts are set before the creation hooks run.
        World::CreationBatch batch(world);
        auto& root = world.CreateObject("LoadingSpinner");
        group = &root.AddComponent<engine::ui::ControlGroup>();
        spinner = &world.CreateObject("Spinner", &root);
        icon = &world.CreateObject("Icon", spinner);
        loading = &root.AddComponent<LoadingSpinner>();
        loading->SetParts(spinner, icon);
    }

    World world;
    engine::ui::ControlGroup* group = nullptr;
    engine::GameObject* spinner = nullptr;
    engine::GameObject* icon = nullptr;
    LoadingSpinner* loading = nullptr;
};

TEST_F(LoadingSpinnerTest, AKnownAnswerRunsAtOnceWithoutShowingAnything) {
    int ran = 0;
    EXPECT_TRUE(loading->WaitBehindSpinner([] { return true; }, 5.0f, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(loading->IsSpinnerVisible());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(spinner->ActiveSelf());
}

TEST_F(LoadingSpinnerTest, ItShowsAndTakesInputUntilTheAnswerAndRefusesASecondWait) {
    bool answered = false;
    int ran = 0;
    int second = 0;
    ASSERT_TRUE(loading->WaitBehindSpinner([&] { return answered; }, 60.0f, [&] { ++ran; }));
    EXPECT_TRUE(loading->IsSpinnerVisible());
    EXPECT_TRUE(spinner->ActiveSelf());
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_FALSE(loading->WaitBehindSpinner([&] { return answered; }, 60.0f, [&] { ++second; }));

    world.StepSeconds(0.5f, SPINNER_FRAME);
    EXPECT_EQ(ran, 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    // Whole steps of 36 degrees, clockwise, one at most every 0.05 s.
    const float turned = icon->LocalRotation();
    EXPECT_LT(turned, 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(turned, LoadingSpinner::ONE_STEP_ANGLE), 0.0f);
    EXPECT_GE(turned, LoadingSpinner::ONE_STEP_ANGLE * (0.5f / LoadingSpinner::TIME_STEP));

    answered = true;
    world.Step(SPINNER_FRAME);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(loading->IsSpinnerVisible());
    EXPECT_FALSE(loading->IsWaiting());
    world.StepSeconds(LoadingSpinner::ANIM_TIME + 2 * SPINNER_FRAME, SPINNER_FRAME);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(spinner->ActiveSelf());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(LoadingSpinnerTest, AnAnswerThatNeverComesEndsTheWaitAtItsBound) {
    constexpr float BOUND = 0.2f;
    int ran = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> waited{};
    ASSERT_TRUE(loading->WaitBehindSpinner([] { return false; }, BOUND,
                                           [&] {
                                               ++ran;
                                               waited = std::chrono::steady_clock::now() - start;
                                           }));
    // Frames run far faster than the wall clock here: the bound is the wall clock's.
    for (int frame = 0; frame < 1000 && ran == 0; ++frame) {
        world.Step(SPINNER_FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(ran, 1);
    EXPECT_GE(waited.count(), BOUND);
    EXPECT_FALSE(loading->IsSpinnerVisible());
    // The next wait is taken again.
    EXPECT_TRUE(loading->WaitBehindSpinner([] { return false; }, BOUND, nullptr));
}

} // namespace
} // namespace game
