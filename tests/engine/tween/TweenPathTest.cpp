// Catmull-Rom paths: through their points, at constant speed, open and closed; and the path tween
// that starts where its object is.
#include "engine/core/World.h"
#include "engine/tween/Path.h"
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

void ExpectPointNear(Vec3 got, Vec3 want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

} // namespace

TEST(TweenPathTest, EvenlySpacedPointsOnALineAreWalkedLinearly) {
    const Path path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_NEAR(path.Length(), 3, 1e-5);
    for (double share : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(share);
        ExpectPointNear(path.PointAt(share), {static_cast<float>(3 * share), 0, 0});
    }
}

TEST(TweenPathTest, TheCurvePassesThroughEveryPointAndEndsOnTheLast) {
    // Symmetric about x = 1: the middle point is reached at half the length.
    const Path path({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, 10);
    ExpectPointNear(path.PointAt(0), {0, 0, 0});
    ExpectPointNear(path.PointAt(0.5), {1, 1, 0}, 1e-3f);
    ExpectPointNear(path.PointAt(1), {2, 0, 0});
    for (size_t i = 0; i < path.SegmentCount(); ++i) {
        ExpectPointNear(path.SegmentPoint(i, 0), path.Points()[i]);
        ExpectPointNear(path.SegmentPoint(i, 1), path.Points()[i + 1]);
    }
    EXPECT_GT(path.Length(), 2 * std::sqrt(2.0f)) << "a curve is longer than its chords";
    EXPECT_GT(path.PointAt(0.25).y, 0.5f) << "the curve bulges towards the middle point";
}

TEST(TweenPathTest, EqualSharesCoverEqualDistances) {
    const Path path({{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {6, 4, 0}}, false, 20);
    const int steps = 40, fine = 25;
    const float expected = path.Length() / steps;
    for (int i = 0; i < steps; ++i) {
        // The distance along the curve between two shares, measured in fine chords.
        float along = 0;
        for (int k = 0; k < fine; ++k) {
            const double a = (i + static_cast<double>(k) / fine) / steps;
            const double b = (i + static_cast<double>(k + 1) / fine) / steps;
            along += Vec3::Distance(path.PointAt(a), path.PointAt(b));
        }
        EXPECT_NEAR(along, expected, expected * 0.02f) << "step " << i;
    }
}

TEST(TweenPathTest, AClosedPathReturnsToItsStart) {
    const Path path({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, 10);
    EXPECT_EQ(path.SegmentCount(), 4u);
    ExpectPointNear(path.PointAt(1), {0, 0, 0});
    // A square's corners are a quarter of the way round each.
    ExpectPointNear(path.PointAt(0.25), {2, 0, 0}, 1e-3f);
    ExpectPointNear(path.PointAt(0.5), {2, 2, 0}, 1e-3f);
    ExpectPointNear(path.PointAt(0.75), {0, 2, 0}, 1e-3f);
}

TEST(TweenPathTest, BadPathsAreRefused) {
    EXPECT_THROW(Path({{0, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(Path({{0, 0, 0}, {1, 0, 0}}, false, 0), std::invalid_argument);
    const Path still({{1, 1, 0}, {1, 1, 0}});
    ExpectPointNear(still.PointAt(0.5), {1, 1, 0}); // zero length: stays on the point
}

TEST(TweenPathTest, MovesFromWhereTheObjectIsWhenItStarts) {
    World world;
    GameObject& coin = world.CreateObject("coin");
    coin.SetPosition({-4, 0, 0});
    // Through a bent midpoint to the destination, as a curved jump does.
    auto t = MovePath(coin, {{-2, 1, 0}, {0, 0, 0}}, 1);
    t->SetEase(Ease::Linear).SetDelay(0.5f);
    coin.SetPosition({-4, 0, 0}); // still the start when the delay ends
    world.StepSeconds(0.5f, 0.125f);
    ASSERT_NE(t->GetPath(), nullptr);
    ExpectPointNear(t->GetPath()->Points().front(), {-4, 0, 0});
    world.StepSeconds(0.5f, 0.125f);
    ExpectPointNear(coin.Position(), {-2, 1, 0}, 1e-3f);
    world.StepSeconds(0.5f, 0.125f);
    ExpectPointNear(coin.Position(), {0, 0, 0});
    EXPECT_FALSE(t->IsActive());
}

TEST(TweenPathTest, LocalPathsFollowTheParent) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.SetPosition({10, 10, 0});
    GameObject& child = world.CreateObject("child", &parent);
    PathOptions options;
    options.local = true;
    options.closed = true;
    auto t = MovePath(child, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, options);
    t->SetEase(Ease::Linear);
    world.StepSeconds(0.5f, 0.125f);
    ExpectPointNear(child.LocalPosition(), {1, 1, 0}, 1e-3f);
    ExpectPointNear(child.Position(), {11, 11, 0}, 1e-3f);
    world.StepSeconds(0.5f, 0.125f);
    ExpectPointNear(child.LocalPosition(), {0, 0, 0});
    EXPECT_THROW(MovePath(child, {}, 1), std::invalid_argument);
}
