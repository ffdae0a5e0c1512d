/*
 * Drives the UI animator through its state machine: states and typed parameters are added first,
 * transitions between them next, and world steps or direct Evaluate calls then move it. The
 * fixture records each state entered, so tests can check the whole path and not just the final
 * state. Further checks cover set-up errors, which throw, and bad parameter access at run time,
 * which only logs a warning.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Mode = Animator::Condition::Mode;
constexpr float ANIMATOR_FRAME = 1.0f / 60.0f;

// Member order matters: the animator needs the world and the tile, and the subscription, declared
// last, is released before the vector its callback writes to.
struct UiAnimatorFixture : ::testing::Test {
    World world;
    GameObject& tile = world.CreateObject("RewardTile");
    Animator& animator = tile.AddComponent<Animator>();
    std::vector<std::string> entered;
    Subscription sub =
        animator.OnStateEntered.Subscribe([this](const std::string& s) { entered.push_back(s); });
};

} // namespace

TEST_F(UiAnimatorFixture, BoolParameterDrivesTheWaitingRewardLoop) {
    animator.AddState("Idle", "TileIdle");
    animator.AddState("Waiting", "TileWaitingPulse");
    animator.AddBool("IsRewardToCollect");
    animator.AddTransition("Idle", "Waiting", {{"IsRewardToCollect", Mode::If}});
    animator.AddTransition("Waiting", "Idle", {{"IsRewardToCollect", Mode::IfNot}});
    EXPECT_EQ(animator.CurrentStateName(), ""); // not started yet

    world.Step(ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(animator.CurrentClip(), "TileIdle");
    animator.SetBool("IsRewardToCollect", true);
    world.Step(ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Waiting");
    EXPECT_EQ(animator.CurrentClip(), "TileWaitingPulse");
    world.StepSeconds(0.5f, ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Waiting"); // no flapping while the condition holds
    // Two frames of slack, about 0.033 s, since time advances in whole frames.
    EXPECT_NEAR(animator.TimeInState(), 0.5f, 2 * ANIMATOR_FRAME);

    // Hidden and shown again: back to the default state, the parameter kept, so it goes on waiting.
    tile.SetActive(false);
    tile.SetActive(true);
    // Checked before any step: re-enabling itself enters the default state, and the kept parameter
    // leads on to "Waiting" only at the next step.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    world.Step(ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Waiting");
    EXPECT_TRUE(animator.GetBool("IsRewardToCollect"));
    animator.SetBool("IsRewardToCollect", false);
    world.Step(ANIMATOR_FRAME);
    // The third entry comes from showing the tile again, the last one from clearing the parameter.
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Waiting", "Idle", "Waiting", "Idle"}));
}

TEST_F(UiAnimatorFixture, IntegerConditionsTriggersAndAnyState) {
    animator.AddInteger("RandomInt");
    animator.AddTrigger("Pop");
    // The entry callback has to run before the transitions are examined: with the integer at 0,
    // "Start" would lead to "A" instead of "B".
    animator.AddState("Start", {}, [](Animator& a) { a.SetInteger("RandomInt", 1); }); // entry behaviour
    animator.AddState("A");
    animator.AddState("B");
    animator.AddState("Popped");
    animator.AddTransition("Start", "A", {{"RandomInt", Mode::Equals, 0}});
    animator.AddTransition("Start", "B", {{"RandomInt", Mode::Greater, 0}});
    animator.AddTransition("B", "A", {{"RandomInt", Mode::Less, 0}});
    animator.AddTransition(Animator::ANY_STATE, "Popped", {{"Pop", Mode::If}});
    animator.AddTransition("Popped", "A", {{"RandomInt", Mode::NotEqual, 7}});

    world.Step(ANIMATOR_FRAME); // started in "Start", whose entry sets the integer, then one transition
    EXPECT_EQ(entered, (std::vector<std::string>{"Start", "B"}));
    EXPECT_EQ(animator.GetInteger("RandomInt"), 1);
    animator.SetInteger("RandomInt", 0);
    world.Step(ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "B"); // B has no way to A for 0
    // At -4 the way from B to A is open too, so landing in "Popped" proves the order. The exit
    // from "Popped" is also open at -4, yet is not taken in the same step: one step makes one
    // transition.
    animator.SetInteger("RandomInt", -4);
    animator.SetTrigger("Pop"); // any-state transitions are looked at first
    world.Step(ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Popped");
    // 7 is the one value that closes the exit from "Popped".
    animator.SetInteger("RandomInt", 7);
    world.Step(ANIMATOR_FRAME);
    EXPECT_EQ(animator.CurrentStateName(), "Popped"); // the trigger was consumed: no re-entry
    animator.SetTrigger("Pop");
    // Without the reset, the any-state transition would be found first and win over the way to
    // "A".
    animator.ResetTrigger("Pop");
    animator.SetInteger("RandomInt", 3);
    EXPECT_TRUE(animator.Evaluate());
    EXPECT_EQ(animator.CurrentStateName(), "A");
    // Nothing leads out of "A" and no trigger is set, so Evaluate reports that no transition was
    // taken.
    EXPECT_FALSE(animator.Evaluate());
}

TEST_F(UiAnimatorFixture, BadSetUpThrowsAndUnknownParametersWarn) {
    animator.AddState("Idle");
    animator.AddBool("Flag");
    animator.AddInteger("Count");
    EXPECT_THROW(animator.AddState("Idle"), std::invalid_argument);
    EXPECT_THROW(animator.AddBool("Flag"), std::invalid_argument);
    EXPECT_THROW(animator.AddTransition("Idle", "Nowhere", {}), std::invalid_argument);
    EXPECT_THROW(animator.AddTransition("Idle", "Idle", {{"Missing", Mode::If}}), std::invalid_argument);
    // Condition modes are matched to the parameter type when the transition is added: If does not
    // suit an integer, nor Greater a bool.
    EXPECT_THROW(animator.AddTransition("Idle", "Idle", {{"Count", Mode::If}}), std::invalid_argument);
    EXPECT_THROW(animator.AddTransition("Idle", "Idle", {{"Flag", Mode::Greater, 1}}), std::invalid_argument);
    EXPECT_THROW(animator.Play("Nowhere"), std::invalid_argument);

    Log::Capture capture;
    animator.SetBool("Missing", true);
    animator.SetInteger("Flag", 3); // wrong type
    EXPECT_FALSE(animator.GetBool("Missing"));
    EXPECT_FALSE(animator.GetBool("Flag"));
    const auto lines = capture.Entries();
    // Four calls give three warnings: reading "Flag" as a bool is valid, and it is still false
    // because the integer write was refused.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].message, "Animator on 'RewardTile': SetBool: no bool parameter 'Missing'");
}
