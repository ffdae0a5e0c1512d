// The rules' constants are the engine's value types: scene code hands them straight to the engine.
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace game {
namespace {

// The game's names must be the very same types, not look-alikes. A separate type would need
// converting at each engine call, and it stops the build here.
static_assert(std::is_same_v<Color, engine::Color>);
static_assert(std::is_same_v<Vector2, engine::Vec2>);
static_assert(std::is_same_v<Vector3, engine::Vec3>);

TEST(ValueTypesTest, ConstantsGoToTheEngineUnchanged) {
    engine::World world;
    auto& object = world.CreateObject("Token");
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetColor(Constants::DISABLED);
    EXPECT_EQ(image.GetColor(), (engine::Color{0.7843f, 0.7843f, 0.7843f, 0.5f}));
    // Only the alpha may differ from the check above.
    EXPECT_EQ(image.GetColor().WithAlpha(1), (engine::Color{0.7843f, 0.7843f, 0.7843f, 1}));

    // Scaling by 2 makes a wrong sign or a lost factor show up in the stored position.
    object.SetLocalPosition(Constants::VECTOR_DIAGONAL_LEFT * 2.0f);
    EXPECT_EQ(object.LocalPosition(), (engine::Vec3{-2, 2, 0}));
    // Compares lengths only, so the signs of the components play no part.
    EXPECT_EQ(Constants::DIAGONAL_VECTOR.Length(), engine::Vec2(3, 3).Length());
    EXPECT_EQ(engine::Vec3(Constants::NEGATIVE_SLOPED_DIAGONAL), (engine::Vec3{1, -1, 0}));
}

} // namespace
} // namespace game
