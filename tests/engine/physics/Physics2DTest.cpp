/*
 * Checks ray casts and point queries against circle colliders, together with the layer table that
 * filters them. Each physics case fills a World of its own, mostly through MakeCircle, and then
 * queries it through static Physics2D functions. Casts return hits ordered by distance along the
 * ray, and several tests turn them into object names with Names, so a wrong order fails as surely
 * as a wrong set. Layers come in as bit masks, whose values are pinned here as well.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using namespace engine::physics;

namespace {

std::string Numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

CircleCollider2D& MakeCircle(World& world, const std::string& name, Vec2 at, float radius = 0.5f,
                             int layer = 0) {
    auto& obj = world.CreateObject(name);
    obj.SetPosition(Vec3(at));
    obj.SetLayer(layer);
    return obj.AddComponent<CircleCollider2D>(radius);
}

// Keeps the order of the hits, so comparing the result checks the sorting too.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits)
        out.push_back(h.collider->GetGameObject().Name());
    return out;
}

} // namespace

TEST(Physics2D, SegmentAgainstOneCircle) {
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;
        bool hit;
        // Distance from the origin to the entry point, in world units whatever the length of
        // direction. Rows that expect no hit leave it at 0 and it is not read.
        float entry;
    };
    // Unit circle at the world origin.
    const Case cases[] = {
        {"straight through", {-3, 0}, {1, 0}, 10, true, 2},
        {"direction length does not matter", {-3, 0}, {25, 0}, 10, true, 2},
        {"grazing the top", {-3, 1}, {1, 0}, 10, true, 3},
        {"passing just above", {-3, 1.001f}, {1, 0}, 10, false, 0},
        {"origin inside", {0.2f, 0.3f}, {1, 0}, 0.1f, true, 0},
        {"origin on the edge, leaving", {1, 0}, {1, 0}, 1, true, 0},
        {"circle behind the origin", {3, 0}, {1, 0}, 10, false, 0},
        {"segment ends just short", {-3, 0}, {1, 0}, 1.99f, false, 0},
        {"segment ends exactly at the edge", {-3, 0}, {1, 0}, 2, true, 2},
        {"diagonal", {-3, -3}, {1, 1}, 10, true, 3 * std::sqrt(2.0f) - 1},
        {"unbounded", {-100, 0}, {1, 0}, Physics2D::INFINITE_DISTANCE, true, 99},
        {"zero distance outside", {-3, 0}, {1, 0}, 0, false, 0},
    };
    World world;
    MakeCircle(world, "C", {0, 0}, 1);
    // Two rows worked out: grazing at height 1 touches the circle at (0,1), 3 units from (-3,1).
    // The diagonal starts 3*sqrt(2), about 4.243, from the centre and enters one radius earlier,
    // at about 3.243.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hits = Physics2D::RaycastAll(c.origin, c.direction, c.distance);
        // This has to be an ASSERT: with no hit, hits[0] below would read past the end of an empty
        // vector.
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (!c.hit)
            continue;
        EXPECT_NEAR(hits[0].distance, c.entry, 1e-4f);
        // The direction must be normalised first, because one row has length 25 and another
        // sqrt(2), while entry counts world units.
        const Vec2 expectedPoint = c.origin + c.direction.Normalized() * c.entry;
        EXPECT_NEAR(hits[0].point.x, expectedPoint.x, 1e-4f);
        EXPECT_NEAR(hits[0].point.y, expectedPoint.y, 1e-4f);
        // An origin inside the circle is its own hit point at distance 0. It need not lie on the
        // edge, (0.2, 0.3) for instance, so the check below would not hold for it.
        if (c.entry > 0) { // outward normal of the unit circle at the entry point
            // The circle has radius 1 and its centre at (0,0), so a point on its edge equals the
            // outward normal there: at (-1,0) the product is (-1)*(-1) = 1.
            EXPECT_NEAR(hits[0].normal.Dot(hits[0].point), 1.0f, 1e-4f);
        }
    }
}

TEST(Physics2D, RefusesBadCasts) {
    World world;
    MakeCircle(world, "C", {0, 0});
    // NaN makes any ordered comparison false, so a plain "distance < 0" check would let it
    // through. That is why it has cases of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Physics2D::RaycastAll({0, 0}, {0, 0}, 3), std::invalid_argument);
    EXPECT_THROW(Physics2D::RaycastAll({0, 0}, {nan, 1}, 3), std::invalid_argument);
    EXPECT_THROW(Physics2D::RaycastAll({0, 0}, {1, 0}, -1), std::invalid_argument);
    EXPECT_THROW(Physics2D::RaycastAll({0, 0}, {1, 0}, nan), std::invalid_argument);
    // No world or object is involved here: the radius is checked by the constructor itself.
    EXPECT_THROW(CircleCollider2D(-0.5f), std::invalid_argument);
}

// The board's winner ray: from a token's centre to the centre of the third cell beyond it touches
// exactly the four cells of the line, and tokens of the other side are on another layer.
TEST(Physics2D, WinnerRayCountsFourCellsOfOneSide) {
    World world;
    // Cells are 1 apart, so 0.45 leaves a gap of 0.1 between neighbours. A diagonal ray passes the
    // nearest cells off its line at about 0.707 from their centres, well clear of them.
    const float r = 0.45f;
    for (int c = 0; c < 5; ++c)
        MakeCircle(world, Numbered("P", c), {float(c), 0}, r, Layers::PLAYER_TOKEN);
    // Starts at 1 because P0 already fills (0,0), the first cell of the diagonal.
    for (int d = 1; d < 5; ++d)
        MakeCircle(world, Numbered("D", d), {float(d), float(d)}, r, Layers::PLAYER_TOKEN);
    MakeCircle(world, "O", {5, 5}, r, Layers::OPPONENT_TOKEN);
    const LayerMask player = Layers::GetMask({"PlayerToken"});
    // Layer 8 gives 1 << 8 = 256, and layer 9 gives 512.
    ASSERT_EQ(player, 256u);
    ASSERT_EQ(Layers::GetMask({"OpponentToken"}), 512u);
    const float diagonal = 3 * std::sqrt(2.0f);

    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 3, player);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"P0", "P1", "P2", "P3"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 0); // the origin's own token
    // The ray ends at P3's centre, x = 3, and enters its circle at 2.55. P4 begins at 3.55, out of
    // reach.
    EXPECT_NEAR(hits[3].distance, 3 - r, 1e-5f);

    hits = Physics2D::RaycastAll({0, 0}, {1, 1}, diagonal, player);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"P0", "D1", "D2", "D3"}));
    // From (2,2) the fourth cell holds the opponent's token: three of the player's only.
    hits = Physics2D::RaycastAll({2, 2}, {1, 1}, diagonal, player);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"D2", "D3", "D4"}));
    hits = Physics2D::RaycastAll({2, 2}, {1, 1}, diagonal, Layers::GetMask({"OpponentToken"}));
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"O"}));
    // Adding the opponent's bit makes the same ray report both sides, still sorted by distance.
    hits = Physics2D::RaycastAll({2, 2}, {1, 1}, diagonal, player | 512u);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"D2", "D3", "D4", "O"}));
    // Straight up from (1,0): (1,1) is D1, nothing above (1,2).
    hits = Physics2D::RaycastAll({1, 0}, {0, 1}, 3, Layers::ALL);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"P1", "D1"}));
}

TEST(Physics2D, OnlyEnabledCollidersOnActiveObjectsTakePart) {
    World world;
    auto& a = MakeCircle(world, "A", {1, 0});
    auto& b = MakeCircle(world, "B", {2, 0});
    auto& parent = world.CreateObject("Parent");
    auto& childObj = world.CreateObject("Child", &parent);
    childObj.SetPosition({3, 0, 0});
    childObj.AddComponent<CircleCollider2D>(0.5f);
    // Repeats one ray along the x axis after each change below, so a difference in the result
    // comes from that change.
    auto cast = [] { return Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)); };
    EXPECT_EQ(cast(), (std::vector<std::string>{"A", "B", "Child"}));

    a.SetEnabled(false);
    // The child is not switched off itself; it drops out because its parent is inactive.
    parent.SetActive(false);
    EXPECT_EQ(cast(), (std::vector<std::string>{"B"}));
    // (1,0) is the centre of A, which is disabled, and B only begins at 1.5.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);

    a.SetEnabled(true);
    parent.SetActive(true);
    // The reference b must not be used after this, since its object is gone.
    world.DestroyImmediate(&b.GetGameObject());
    EXPECT_EQ(cast(), (std::vector<std::string>{"A", "Child"}));

    // A collider added to an inactive object joins once the object is activated.
    auto& later = world.CreateObject("Later");
    // Must come before AddComponent, so that the collider is added while its object is inactive.
    later.SetActive(false);
    later.SetPosition({5, 0, 0});
    later.AddComponent<CircleCollider2D>(0.5f);
    EXPECT_EQ(cast().size(), 2u);
    later.SetActive(true);
    EXPECT_EQ(cast(), (std::vector<std::string>{"A", "Child", "Later"}));

    // Worlds do not see each other's colliders.
    World other;
    EXPECT_TRUE(Physics2D::RaycastAll(other, {0, 0}, {1, 0}, 10).empty());
    EXPECT_EQ(Physics2D::RaycastAll(world, {0, 0}, {1, 0}, 10).size(), 3u);
}

TEST(Physics2D, ColliderFollowsTransformAndScale) {
    World world;
    auto& parent = world.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, -3, 1});
    parent.SetLocalRotation(90);
    auto& obj = world.CreateObject("Obj", &parent);
    auto& c = obj.AddComponent<CircleCollider2D>(0.5f, Vec2{1, 0});
    // The offset is scaled by (2, -3) and turned a quarter: (1,0) -> (2,0) -> (0,2).
    EXPECT_NEAR(c.WorldCenter().x, 10, 1e-5f);
    EXPECT_NEAR(c.WorldCenter().y, 2, 1e-5f);
    // The radius takes the larger of the two scales without its sign: 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(c.WorldRadius(), 1.5f);
    // The top edge lies at 2 + 1.5 = 3.5, and a point on the edge counts as inside.
    EXPECT_TRUE(c.OverlapPoint({10, 3.5f}));
    EXPECT_FALSE(c.OverlapPoint({10, 3.51f}));
}

TEST(Physics2D, OverlapPointOrdersNearestToTheCameraFirst) {
    World world;
    auto& back = MakeCircle(world, "Back", {0, 0}, 1);
    auto& front = MakeCircle(world, "Front", {0.5f, 0}, 1);
    MakeCircle(world, "Elsewhere", {5, 0}, 1);
    auto& masked = MakeCircle(world, "Masked", {0, 0}, 1, Layers::IGNORE_RAYCAST);
    // A smaller z is nearer to the camera. Back was created first and its centre is closer to the
    // tested point (0.2 against 0.3), so neither of those orders would pass.
    back.GetGameObject().SetPosition({0, 0, 1});
    front.GetGameObject().SetPosition({0.5f, 0, -1});
    // Masked covers the point as well, but the default mask leaves its layer out.
    auto all = Physics2D::OverlapPointAll({0.2f, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &front);
    EXPECT_EQ(all[1], &back);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), &front);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, Layers::MaskOf(Layers::IGNORE_RAYCAST)), &masked);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
}

TEST(Layers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("PlayerToken"), 8);
    EXPECT_EQ(Layers::NameToLayer("OpponentToken"), 9);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::LayerToName(9), "OpponentToken");
    // A valid layer without a name gives an empty string; an index past the last layer throws.
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_THROW(Layers::LayerToName(32), std::out_of_range);
    // One unknown name refuses the whole mask instead of being skipped.
    EXPECT_THROW(Layers::GetMask({"PlayerToken", "Nope"}), std::invalid_argument);
    EXPECT_EQ(Layers::GetMask({"PlayerToken", "OpponentToken"}), 768u);
    // Each named layer must lead back to its own index, so two layers sharing a name would fail
    // here.
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
        const std::string name = Layers::LayerToName(layer);
        if (!name.empty()) {
            EXPECT_EQ(Layers::NameToLayer(name), layer) << name;
        }
    }
}
