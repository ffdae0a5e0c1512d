/*
 * Checks the fades of Fader through the alpha and the raycast blocking of a ControlGroup on the
 * same object. A full fade takes one second, and the world is stepped by hand to points just
 * before and after the expected end. Fades return a sequence to which the tests attach their own
 * completion action, so that action has to work alongside what the fader does itself.
 */
#include "game/shell/Fader.h"

#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"

#include <gtest/gtest.h>

using engine::World;
using engine::ui::ControlGroup;

namespace game {

// The using-declarations make both fades public, so that the tests can call them directly.
class TestFader : public Fader<TestFader> {
public:
    using Fader::FadeIn;
    using Fader::FadeOut;
};

namespace {

constexpr float FADE_FRAME = 0.02f;

class FaderTest : public ::testing::Test {
protected:
    FaderTest() {
        auto& object = world.CreateObject("Curtain");
        group = &object.AddComponent<ControlGroup>();
        fader = &object.AddComponent<TestFader>();
    }

    World world;
    ControlGroup* group = nullptr;
    TestFader* fader = nullptr;
};

TEST_F(FaderTest, FadeInLastsTheShareOfTheFadeStillToGo) {
    struct Case {
        float startAlpha;
        float expectedSeconds;
    };
    for (Case c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f}}) {
        group->SetAlpha(c.startAlpha);
        group->SetBlocksRaycasts(false);
        bool done = false;
        fader->FadeIn()->OnComplete([&] { done = true; });
        EXPECT_TRUE(group->BlocksRaycasts()) << "blocks input at once";
        // From alpha 0.5 the fade should last 0.5 s: at 0.46 s it must still run, and at 0.52 s it
        // must be over.
        world.StepSeconds(c.expectedSeconds - 2 * FADE_FRAME, FADE_FRAME);
        EXPECT_FALSE(done) << c.startAlpha;
        EXPECT_LT(group->Alpha(), 1.0f);
        world.StepSeconds(3 * FADE_FRAME, FADE_FRAME);
        EXPECT_TRUE(done) << c.startAlpha;
        EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    }
}

TEST_F(FaderTest, FadeInFromOpaqueCompletesAtOnce) {
    group->SetAlpha(1);
    bool done = false;
    fader->FadeIn()->OnComplete([&] { done = true; });
    // No part of the fade is left, yet the action is attached after FadeIn returns and must still
    // run on the first step.
    world.Step(FADE_FRAME);
    EXPECT_TRUE(done);
}

TEST_F(FaderTest, FadeInIsEasedInOutCubic) {
    group->SetAlpha(0);
    fader->FadeIn();
    world.StepSeconds(0.25f, 0.05f);
    // In-out cubic at a quarter: 4 t^3 = 0.0625.
    EXPECT_NEAR(group->Alpha(), 0.0625f, 1e-3f);
}

TEST_F(FaderTest, FadeOutReleasesInputOnlyWhenDoneAndKeepsTheCallersAction) {
    group->SetAlpha(1);
    group->SetInteractable(true);
    bool callerDone = false;
    fader->FadeOut()->OnComplete([&] { callerDone = true; });
    EXPECT_TRUE(group->BlocksRaycasts());
    // 0.9 s is shortly before the end; the 0.2 s below carry the fade past it.
    world.StepSeconds(0.9f, FADE_FRAME);
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_GT(group->Alpha(), 0.0f);
    world.StepSeconds(0.2f, FADE_FRAME);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_TRUE(callerDone);
    EXPECT_TRUE(group->Interactable()) << "a fader never touches the interactable flag";
}

TEST_F(FaderTest, FadeInStopsARunningFadeOut) {
    group->SetAlpha(1);
    fader->FadeOut();
    world.StepSeconds(0.5f, FADE_FRAME);
    const float mid = group->Alpha();
    ASSERT_GT(mid, 0.0f);
    ASSERT_LT(mid, 1.0f);
    fader->FadeIn();
    // Long enough for the old fade-out to have ended too, so if it were still running its release
    // of input would show here.
    world.StepSeconds(2.0f, FADE_FRAME);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->BlocksRaycasts()) << "the stopped fade-out never released input";
}

} // namespace
} // namespace game
