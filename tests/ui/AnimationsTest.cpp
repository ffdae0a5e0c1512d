/*
 * Checks a curved flight, an elliptical drift and a random animator parameter by stepping a World
 * by hand and reading positions, rotation, scale and state after the steps. Time comes from the
 * step lengths, so the results do not depend on the speed of the machine. Random draws are made
 * repeatable by seeding: the flight uses Randomizer, the animator test engine::Random. Where a
 * component needs its settings before its creation hooks run, the object is built inside a
 * CreationBatch whose scope closes before the first step.
 */
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Randomizer.h"
#include "game/shell/CurvedPathAnimation.h"
#include "game/shell/MagnifierAnimation.h"
#include "game/shell/RandomAnimationInit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace game {
namespace {

constexpr float ANIMATION_FRAME = 0.01f;

// Distance of p from the line through a and b.
float OffLine(Vec3 p, Vec3 a, Vec3 b) {
    // The cross product of the line's direction and the offset of p, divided by the line's length.
    // For p (2, 1) and a line from (0, 0) to (4, 0) it is 4 * 1 / 4 = 1. Depth is ignored, and a
    // and b must differ in x or y or the division is by zero.
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::abs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::sqrt(dx * dx + dy * dy);
}

TEST(CurvedPathAnimationTest, ControlPointIsBentPerpendicularByHalfTheWidth) {
    struct Case {
        Vec3 start, end;
        float r, factor;
        Vec3 expected;
    };
    // The cases all fit midpoint + (dy, -dx) / 2 * r * factor. In the third, the midpoint is (0,
    // 2), half the turned width is (2, 0) and the bend is 0.5 * 2 = 1, which gives (2, 2).
    const Case cases[] = {
        {{0, 0, 5}, {2, 0, 9}, 1, 1, {1, -1, 5}},   // keeps the start's depth
        {{0, 0, 0}, {2, 0, 0}, -1, 1, {1, 1, 0}},   // the other side
        {{0, 0, 0}, {0, 4, 0}, 0.5f, 2, {2, 2, 0}}, // r x factor is the bend
        {{1, 1, 0}, {3, 3, 0}, 0, 7, {2, 2, 0}},    // no bend: the midpoint
    };
    for (const Case& c : cases) {
        const Vec3 p = CurvedPathAnimation::ControlPoint(c.start, c.end, c.r, c.factor);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

TEST(CurvedPathAnimationTest, FliesAlongACurveToTheDestinationAndCallsBack) {
    World world;
    auto& coin = world.CreateObject("Coin");
    auto& counter = world.CreateObject("Counter");
    counter.SetPosition({4, 0, 0});
    float bendSeen = 0, nearestToControl = 1e9f;
    int callbacks = 0;
    // The same seed gives the animation the side draw seen here.
    Randomizer::SetSeed(7);
    const float r = Randomizer::GetRandomNumber(-1.0f, 1.0f);
    // A draw near zero would make the path almost straight, and the bend checks below would prove
    // little.
    ASSERT_GT(std::abs(r), 0.1f) << "pick a seed that bends visibly";
    const Vec3 control = CurvedPathAnimation::ControlPoint({0, 0, 0}, {4, 0, 0}, r, 1.0f);
    // The draw above used up the first number, so the seed is set again to let Animate draw the
    // same one.
    Randomizer::SetSeed(7);
    auto sequence = CurvedPathAnimation::Animate(
        coin, counter, 1.0f, [&] { ++callbacks; }, true, true, 1.0f, engine::tween::Ease::Linear);
    ASSERT_TRUE(sequence);
    float maxRotation = 0, minRotation = 0, maxScale = 1;
    // 110 frames make 1.1 s, a little more than the flight of 1 s, so the end is reached and a
    // second callback would be noticed.
    for (int i = 0; i < 110; ++i) {
        world.Step(ANIMATION_FRAME);
        bendSeen = std::max(bendSeen, OffLine(coin.Position(), {0, 0, 0}, {4, 0, 0}));
        const Vec3 d = coin.Position() - control;
        nearestToControl = std::min(nearestToControl, std::sqrt(d.x * d.x + d.y * d.y));
        maxRotation = std::max(maxRotation, coin.Rotation());
        minRotation = std::min(minRotation, coin.Rotation());
        maxScale = std::max(maxScale, coin.LocalScale().x);
    }
    EXPECT_NEAR(coin.Position().x, 4, 1e-4f);
    EXPECT_NEAR(coin.Position().y, 0, 1e-4f);
    EXPECT_EQ(callbacks, 1);
    // Positions are sampled once a frame, on average at least 0.04 units apart, so a sample may
    // fall beside the control point; the limit leaves room for that.
    EXPECT_LT(nearestToControl, 0.06f) << "the curve runs through its control point";
    // The flight is 4 units wide, so the control point lies 2 * |r| off the straight line. The
    // curve may swing up to 15% further out.
    EXPECT_GE(bendSeen, 2 * std::abs(r) - 0.01f);
    EXPECT_LE(bendSeen, 2 * std::abs(r) * 1.15f) << "bent about as far as the control point";
    // The extremes are collected over the flight because rotation and scale are back at 0 and 1
    // when it ends.
    EXPECT_NEAR(maxRotation, CurvedPathAnimation::ROTATION_ANGLE, 0.5f);
    EXPECT_NEAR(minRotation, -CurvedPathAnimation::ROTATION_ANGLE, 0.5f);
    EXPECT_NEAR(coin.Rotation(), 0, 1e-4f);
    EXPECT_NEAR(maxScale, CurvedPathAnimation::TARGET_SCALE, 0.01f);
    EXPECT_NEAR(coin.LocalScale().x, 1, 1e-4f);
}

TEST(CurvedPathAnimationTest, WithoutRockOrSwellOnlyThePositionChanges) {
    World world;
    auto& coin = world.CreateObject("Coin");
    auto& counter = world.CreateObject("Counter");
    counter.SetPosition({0, -3, 0});
    CurvedPathAnimation::Animate(coin, counter, 0.5f);
    // 0.3 s is in the middle of the 0.5 s flight, where a rock or swell would show; the second 0.3
    // s goes past its end.
    world.StepSeconds(0.3f, ANIMATION_FRAME);
    EXPECT_EQ(coin.Rotation(), 0);
    EXPECT_EQ(coin.LocalScale().x, 1);
    world.StepSeconds(0.3f, ANIMATION_FRAME);
    EXPECT_NEAR(coin.Position().y, -3, 1e-4f);
}

TEST(MagnifierAnimationTest, CirclesAnEllipseAroundItsStartPosition) {
    World world;
    engine::GameObject* object = nullptr;
    {
        // The batch holds back the creation hooks until its scope ends, so the start position and
        // the settings are in place by then.
        World::CreationBatch batch(world);
        object = &world.CreateObject("Magnifier");
        engine::ui::RectTransform::Ensure(*object).SetAnchoredPosition({100, 200});
        auto& magnifier = object->AddComponent<MagnifierAnimation>();
        magnifier.SetWidth(30);
        magnifier.SetHeight(10);
        magnifier.SetSpeed(2);
    }
    auto& rect = *object->GetComponent<engine::ui::RectTransform>();
    for (int frame = 1; frame <= 20; ++frame) {
        world.Step(0.25f);
        // The angle is speed times elapsed time, in radians. Frame 1 gives 0.5, so x is about
        // 126.3 and y about 204.8; 20 frames reach 10, more than one and a half turns.
        const float t = 0.25f * 2 * static_cast<float>(frame);
        EXPECT_NEAR(rect.AnchoredPosition().x, 100 + std::cos(t) * 30, 1e-3f);
        EXPECT_NEAR(rect.AnchoredPosition().y, 200 + std::sin(t) * 10, 1e-3f);
    }
}

TEST(RandomAnimationInitTest, DrawsTheParameterInItsRangeEachTimeTheMachineIsEntered) {
    using engine::ui::Animator;
    World world;
    engine::GameObject* object = nullptr;
    Animator* animator = nullptr;
    {
        World::CreationBatch batch(world);
        object = &world.CreateObject("Tile");
        animator = &object->AddComponent<Animator>();
        animator->AddState("Entry");
        for (int v = 0; v <= 2; ++v)
            animator->AddState("Idle" + std::to_string(v));
        // -1 lies outside the range and matches no transition, so a missing draw leaves the
        // machine in Entry and fails the checks.
        animator->AddInteger(RandomAnimationInit::DEFAULT_PARAMETER_NAME, -1);
        for (int v = 0; v <= 2; ++v)
            animator->AddTransition("Entry", "Idle" + std::to_string(v),
                                    {{"RandomInt", Animator::Condition::Mode::Equals, v}});
        object->AddComponent<RandomAnimationInit>().SetRange(0, 2);
    }
    engine::Random::InitState(11);
    std::set<int> seen;
    for (int run = 0; run < 40; ++run) {
        world.Step(0.02f); // started or re-enabled: entered, drawn, and the transition taken at once
        const int drawn = animator->GetInteger("RandomInt");
        ASSERT_GE(drawn, 0);
        ASSERT_LE(drawn, 2);
        // The state must match the number just drawn, so the draw has to come before the
        // transitions are evaluated in the same step.
        EXPECT_EQ(animator->CurrentStateName(), "Idle" + std::to_string(drawn));
        seen.insert(drawn);
        animator->Play("Entry"); // a plain transition into the entry state is not an entry of the machine
        object->SetActive(false);
        // Neither Play nor switching the object off may draw again. One repeat could match by
        // chance, but hardly 40 in a row.
        EXPECT_EQ(animator->GetInteger("RandomInt"), drawn);
        object->SetActive(true);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "both ends of the range are drawn";
}

} // namespace
} // namespace game
