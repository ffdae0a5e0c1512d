/*
 * Checks how a singleton component is found, created on demand, kept unique and refused once its
 * registered instance is destroyed, and how a screen switches on and off. Each test gets a world
 * and a log capture of its own, and since the registry belongs to the world, nothing carries over
 * to the next test. Instance works on the current world: the one running a hook, the one named by
 * a Scope, or otherwise the newest. A component's Awake is the turning point, as it registers the
 * component, clears the quitting flag or destroys a duplicate's object.
 */
#include "game/shell/Singleton.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/Screen.h"

#include <gtest/gtest.h>
#include <memory>

using engine::LogLevel;
using engine::World;

namespace game {

class TestManager : public Singleton<TestManager> {
public:
    // Counted after the base Awake, so a value of 1 shows that the component was woken exactly
    // once.
    int awakeCount = 0;

protected:
    void Awake() override {
        // The base does the registration and the check for duplicates, so an override that leaves
        // this call out is no longer registered by its own Awake.
        Singleton::Awake();
        ++awakeCount;
    }
};

// Adds nothing; it only gives Screen a concrete type to work with.
class TestScreen : public Screen<TestScreen> {};

namespace {

class SingletonTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world and so destroyed before it: the capture ends before the world is
    // torn down.
    engine::Log::Capture log;
};

TEST_F(SingletonTest, FindsTheActiveComponentAmongSceneObjects) {
    auto& inactive = world.CreateObject("Inactive");
    // Switched off before the component is added, which leaves the lookup a candidate it has to
    // pass over.
    inactive.SetActive(false);
    inactive.AddComponent<TestManager>();
    // Registered through its own Awake, which already looks itself up.
    auto& holder = world.CreateObject("Managers");
    auto& manager = holder.AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &manager);
    // Finding itself from its own creation hook is the normal start: nothing to log.
    EXPECT_FALSE(log.ContainsFragment(LogLevel::Info, "Using instance already created"));
    // The two roots are the ones made above; a third would be an object created by the lookup.
    EXPECT_EQ(world.Roots().size(), 2u) << "nothing created when one is found";
}

TEST_F(SingletonTest, CreatesANamedObjectOnDemand) {
    TestManager* created = TestManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetGameObject().Name(), "(singleton) TestManager");
    EXPECT_EQ(created->awakeCount, 1);
    // The first call created and registered the object, so the second must return it rather than
    // build another.
    EXPECT_EQ(TestManager::Instance(), created);
    EXPECT_EQ(created->GetGameObject().SceneIndex(), -1) << "survives scene loads";
    EXPECT_EQ(world.FindObjectsOfType<TestManager>().size(), 1u);
}

TEST_F(SingletonTest, ASecondComponentDestroysItsOwnObject) {
    auto& first = world.CreateObject("First").AddComponent<TestManager>();
    auto& second = world.CreateObject("Second");
    // The returned reference is not kept, because the component's Awake marks the object destroyed
    // before AddComponent returns.
    second.AddComponent<TestManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(TestManager::Instance(), &first);
    // The mark is set at once, while the lookup by name is tried only after a frame has passed.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_FALSE(TestManager::ApplicationIsQuitting()) << "a duplicate's destruction refuses nothing";
    EXPECT_EQ(TestManager::Instance(), &first);
}

TEST_F(SingletonTest, MoreThanOneActiveComponentLogsAnErrorAndUsesTheFirst) {
    World::CreationBatch batch(world); // no Awake yet: neither has registered itself
    auto& a = world.CreateObject("A").AddComponent<TestManager>();
    world.CreateObject("B").AddComponent<TestManager>();
    // With nothing registered, the lookup searches the objects and meets both; A comes first
    // because it was created first.
    EXPECT_EQ(TestManager::Instance(), &a);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Singleton] Something went really wrong  - there should never be "
                             "more than 1 singleton! Reopening the scene might fix it."));
}

TEST_F(SingletonTest, RefusesAfterTheRegisteredInstanceWasDestroyed) {
    auto& object = world.CreateObject("Manager");
    object.AddComponent<TestManager>();
    // Losing the registered instance is what sets the quitting flag. A duplicate's end, as tested
    // above, does not.
    world.DestroyImmediate(&object);
    const std::string warning =
        "[Singleton] Instance 'TestManager' already destroyed on application quit. Won't "
        "create again - returning null.";
    // Leaves only the messages of the two lookups below, so the list can be compared as a whole.
    log.Clear();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(TestManager::Instance(), nullptr);
    // The refusal is logged on each lookup, not just on the first.
    EXPECT_EQ(log.Messages(LogLevel::Warning), (std::vector<std::string>{warning, warning}));
    EXPECT_TRUE(world.Roots().empty()) << "nothing created while quitting";

    // A new component's Awake clears the flag and registers it.
    auto& again = world.CreateObject("Again").AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &again);
}

TEST_F(SingletonTest, InitializeAndResetInstanceClearTheQuittingFlag) {
    auto& object = world.CreateObject("Manager");
    object.AddComponent<TestManager>();
    world.DestroyImmediate(&object);
    ASSERT_TRUE(TestManager::ApplicationIsQuitting());
    // Only clears the way: the new object is made by the Instance call that follows.
    TestManager::Initialize();
    TestManager* created = TestManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetGameObject().Name(), "(singleton) TestManager");

    // The id is copied out now because ResetInstance destroys the object, after which the pointer
    // must not be used.
    const auto firstId = created->GetGameObject().Id();
    TestManager::ResetInstance();
    EXPECT_EQ(world.Find("(singleton) TestManager"), nullptr) << "destroyed at once";
    // Unlike a plain DestroyImmediate, the reset leaves the flag clear, so the next lookup may
    // create again.
    EXPECT_FALSE(TestManager::ApplicationIsQuitting());
    TestManager* fresh = TestManager::Instance();
    ASSERT_NE(fresh, nullptr);
    // Ids are compared rather than pointers, since a new object may be given the old one's
    // address.
    EXPECT_NE(fresh->GetGameObject().Id(), firstId);
}

// The instances are the world's: a world made later starts with none, worlds side by side each find
// their own (the one running the code), and one refusing after its instance went leaves the other be.
TEST_F(SingletonTest, EachWorldHasItsOwnInstancesAndForgetsThemWithIt) {
    TestManager& first = world.CreateObject("Manager").AddComponent<TestManager>();
    // From here on the newer world is the current one, and a plain Instance call no longer reaches
    // the first manager.
    auto other = std::make_unique<World>();
    // Outside any frame or hook the newest world is the current one: it has none yet.
    TestManager* second = TestManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &first);
    EXPECT_EQ(&second->GetGameObject().GetWorld(), other.get());
    // Naming the world bypasses the choice of the current one.
    EXPECT_EQ(TestManager::Instance(world), &first);
    {
        // Makes the older world current until the closing brace; the same call just above the
        // scope would answer for the newer one.
        World::Scope scope(world);
        EXPECT_EQ(TestManager::Instance(), &first);
    }

    // A hook of the older world finds the older world's instance, though the other one is newer.
    struct Asker : engine::Component {
        TestManager* found = nullptr;
        void Update() override { found = TestManager::Instance(); }
    };
    Asker& asker = world.CreateObject("Asker").AddComponent<Asker>();
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(asker.found, &first);

    // Sets the flag in the older world's registry only, which the checks inside and outside the
    // scope tell apart.
    world.DestroyImmediate(&first.GetGameObject());
    {
        World::Scope scope(world);
        EXPECT_TRUE(TestManager::ApplicationIsQuitting());
        EXPECT_EQ(TestManager::Instance(), nullptr);
    }
    EXPECT_FALSE(TestManager::ApplicationIsQuitting()) << "the other world still has its instance";
    EXPECT_EQ(TestManager::Instance(), second);

    // A world that goes takes its registry along: the next one starts from nothing, refusing nothing.
    other.reset();
    auto fresh = std::make_unique<World>();
    EXPECT_FALSE(TestManager::ApplicationIsQuitting());
    // The manager of the previous world went with it, so the new one is judged by the world it
    // lives in and not against the old pointer.
    TestManager* third = TestManager::Instance();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(&third->GetGameObject().GetWorld(), fresh.get());
    EXPECT_EQ(third->awakeCount, 1);
}

// An object starts out active, so the first turn-on is no change and raises nothing. Of two
// turn-offs in a row only the first raises the closed event.
TEST_F(SingletonTest, ScreenTurnsOnAndOffOnlyOnAChange) {
    auto& screen = world.CreateObject("Screen").AddComponent<TestScreen>();
    int opened = 0, closed = 0;
    auto s1 = screen.OnScreenOpened.Subscribe([&] { ++opened; });
    // The check runs inside the handler, because only there can the order of deactivation and
    // event be seen.
    auto s2 = screen.OnScreenClosed.Subscribe([&] {
        EXPECT_FALSE(screen.GetGameObject().ActiveSelf()) << "raised after the deactivation";
        ++closed;
    });
    screen.TurnOnScreen();
    EXPECT_EQ(opened, 0) << "already active";
    screen.TurnOffScreen();
    screen.TurnOffScreen();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen.IsActive());
    screen.TurnOnScreen();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(screen.IsScreenActive());
}

TEST_F(SingletonTest, IsScreenActiveReadsTheOwnFlagOnly) {
    auto& parent = world.CreateObject("Canvas");
    auto& screen = world.CreateObject("Screen", &parent).AddComponent<TestScreen>();
    parent.SetActive(false);
    // The screen is hidden along with its parent, but its own flag was not touched and still reads
    // true.
    EXPECT_TRUE(screen.IsScreenActive());
}

} // namespace
} // namespace game
