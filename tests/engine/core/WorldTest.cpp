// The lifecycle promises of the frame loop: which hooks run, in which order, when objects are created,
// activated, enabled, destroyed (also from inside hooks), when scenes load, and where objects sit.
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Hooks = std::vector<std::string>;

// Writes "<tag>.<Hook>" for every hook; an optional action runs inside a hook.
class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;

    // The log is kept by reference, so it has to outlive the component, including the hooks that
    // run while a world shuts down.
    Recorder(Hooks& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

    // An empty action means the hook is only logged. Tests assign these after AddComponent, so
    // onAwake has an effect only where Awake is still held back: in a scene or prefab builder, in
    // a creation batch, or under an inactive object.
    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    const std::string& Tag() const { return _tag; }

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    // The entry is written before the action runs, so whatever the action triggers appears after
    // it in the log. Nothing touches a member once the action has been called. Running a copy also
    // lets an action clear its own slot, as tests do with self.onUpdate = nullptr.
    void Record(const char* hook, const Action& action) {
        _log.push_back(_tag + "." + hook);
        // A copy: the action may destroy this component.
        if (Action a = action)
            a(*this);
    }

    Hooks& _log;
    std::string _tag;
};

constexpr float WORLD_FRAME = 1.0f / 60.0f;

// Gives each test a new world and a new log. Recorders made through Add and Make share that one
// log, so the order of hooks across different objects can be compared as a single list.
class WorldLifecycle : public ::testing::Test {
protected:
    Recorder& Add(GameObject& object, const std::string& tag) {
        return object.AddComponent<Recorder>(log, tag);
    }
    // The tag is the object's name, so "C.Update" in the log belongs to object C. With an active
    // parent chain and no batch open, Awake and OnEnable have already been logged when this
    // returns.
    Recorder& Make(const std::string& name, GameObject* parent = nullptr) {
        return Add(world.CreateObject(name, parent), name);
    }
    // The log since the last call.
    Hooks Take() { return std::exchange(log, {}); }

    Hooks log; // declared before the world: the world's shut-down still records destruction hooks
    World world;
};

// Turns the literals into strings, so an expected sequence can be written as a brace list and
// compared directly with Take().
Hooks L(std::initializer_list<const char*> items) {
    return Hooks(items.begin(), items.end());
}

// ---- creation, activation, enabling

TEST_F(WorldLifecycle, ActiveObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Make("A");
    EXPECT_EQ(Take(), L({"A.Awake", "A.OnEnable"}));
    // The first frame carries the owed Start in front of Update; the second Step shows that Start
    // is not repeated.
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"A.Start", "A.Update", "A.LateUpdate"}));
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"A.Update", "A.LateUpdate"}));
}

// One row of the creation table: two starting flags, and the hooks expected at four successive
// moments. The sequences are cumulative in time, since the log is emptied after each moment.
struct CreationCase {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    Hooks atCreation;  // hooks while the object is built
    Hooks firstFrame;  // hooks of the next frame
    Hooks onTurningOn; // hooks when the missing flag is switched on
    Hooks afterwards;  // hooks of the frame after that
};

class WorldCreation : public WorldLifecycle, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(WorldCreation, HooksWaitForTheObjectToBeActiveAndTheComponentEnabled) {
    const CreationCase& c = GetParam();
    // Built the way scene builders and prefabs build: flags are set before the hooks run.
    std::optional<World::CreationBatch> batch(world);
    GameObject& object = world.CreateObject("A");
    object.SetActive(c.objectActive);
    Recorder& r = Add(object, "A");
    r.SetEnabled(c.componentEnabled);
    EXPECT_EQ(Take(), Hooks{});
    // The batch sits in an optional so that it can be closed here, in the middle of the test.
    // Closing it releases the hooks that were held back, now judged by the flags set above.
    batch.reset();
    EXPECT_EQ(Take(), c.atCreation);
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), c.firstFrame);
    // Both flags are switched on whichever was missing; setting one that is already true adds no
    // hook. In the "Both" case activation brings A.Awake, as the component is still disabled, and
    // enabling then brings A.OnEnable.
    object.SetActive(true);
    r.SetEnabled(true);
    EXPECT_EQ(Take(), c.onTurningOn);
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), c.afterwards);
}

// The closing lambda turns the name field into the test's name. gtest wants these names unique and
// made of letters, digits and underscores, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldCreation,
    ::testing::Values(CreationCase{"InactiveObject",
                                   false,
                                   true,
                                   {},
                                   {},
                                   L({"A.Awake", "A.OnEnable"}),
                                   L({"A.Start", "A.Update", "A.LateUpdate"})},
                      // Awake does not wait for the component: only OnEnable and Start do.
                      CreationCase{"DisabledComponent",
                                   true,
                                   false,
                                   L({"A.Awake"}),
                                   {},
                                   L({"A.OnEnable"}),
                                   L({"A.Start", "A.Update", "A.LateUpdate"})},
                      CreationCase{"Both",
                                   false,
                                   false,
                                   {},
                                   {},
                                   L({"A.Awake", "A.OnEnable"}),
                                   L({"A.Start", "A.Update", "A.LateUpdate"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldLifecycle, ActivatingAParentWakesTheChildrenThatAreActiveThemselves) {
    GameObject& parent = world.CreateObject("P");
    parent.SetActive(false);
    Add(parent, "P");
    Make("C", &parent);
    // C is reached through the hierarchy, which works although P is inactive: Find and Child do
    // not skip sleeping objects.
    Recorder& grandchild = Make("G", &world.Find("P")->Child(0));
    // Switching G off below an inactive parent logs nothing, but the flag is remembered and keeps
    // G asleep when P is activated.
    grandchild.GetGameObject().SetActive(false);
    Make("D", &parent);
    EXPECT_EQ(Take(), Hooks{});
    EXPECT_FALSE(world.Find("P/C")->ActiveInHierarchy());
    // ActiveSelf is the object's own flag, while ActiveInHierarchy also needs the ancestors to be
    // active. C therefore reports true for the first and false for the second until P is switched
    // on.
    EXPECT_TRUE(world.Find("P/C")->ActiveSelf());

    parent.SetActive(true);
    // Depth first, in sibling order; the inactive grandchild stays asleep.
    EXPECT_EQ(Take(), L({"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable"}));
    EXPECT_TRUE(world.Find("P/C")->ActiveInHierarchy());
    EXPECT_FALSE(grandchild.GetGameObject().ActiveInHierarchy());

    // Done before any frame has run, so P, C and D are awake but still owed their Start. The empty
    // frame below shows that the debt waits while they are inactive.
    parent.SetActive(false);
    EXPECT_EQ(Take(), L({"P.OnDisable", "C.OnDisable", "D.OnDisable"}));
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), Hooks{});

    // A second activation runs OnEnable again but never a second Awake; Start still comes once.
    parent.SetActive(true);
    EXPECT_EQ(Take(), L({"P.OnEnable", "C.OnEnable", "D.OnEnable"}));
    world.Step(WORLD_FRAME);
    // A frame finishes one kind of hook for all objects before the next kind begins: three Starts,
    // three Updates, then three LateUpdates, in the same parent-then-siblings order.
    EXPECT_EQ(Take(), L({"P.Start", "C.Start", "D.Start", "P.Update", "C.Update", "D.Update", "P.LateUpdate",
                         "C.LateUpdate", "D.LateUpdate"}));
}

TEST_F(WorldLifecycle, DisabledComponentSkipsItsFrameHooksAndComesBackWithOnEnable) {
    Recorder& a = Make("A");
    Recorder& b = Add(*world.Find("A"), "B");
    // Uses up the Start of both components, so the sequences below hold nothing but the effect of
    // the enabled flag.
    world.Step(WORLD_FRAME);
    Take();
    a.SetEnabled(false);
    EXPECT_EQ(Take(), L({"A.OnDisable"}));
    EXPECT_FALSE(a.IsActiveAndEnabled());
    EXPECT_TRUE(b.IsActiveAndEnabled());
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"B.Update", "B.LateUpdate"}));
    a.SetEnabled(false); // no change, no hook
    a.SetEnabled(true);
    EXPECT_EQ(Take(), L({"A.OnEnable"}));
    world.Step(WORLD_FRAME);
    // A takes its old place in front of B again, and no second A.Start appears: a pause does not
    // reset what the component has already been given.
    EXPECT_EQ(Take(), L({"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(WorldLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Recorder& a = Make("A");
    // Adds B while the frame is walking its components. The slot is cleared afterwards, or the
    // second frame would add another B.
    a.onUpdate = [this](Recorder& self) {
        Add(self.GetGameObject(), "B");
        self.onUpdate = nullptr;
    };
    Take();
    world.Step(WORLD_FRAME);
    // B wakes at once, inside A's Update, but gets neither Start, Update nor LateUpdate in this
    // frame. In the next one B.Start comes ahead of A.Update, because the Starts form a phase of
    // their own.
    EXPECT_EQ(Take(), L({"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// The frame's walks leave out a component once it shows it has no hook of its own; whoever declares the
// hook (the class itself or a base between it and Component), and whichever of the two hooks it has,
// keeps it called in order, frame after frame, also after a pause of being disabled.
TEST_F(WorldLifecycle, EveryFrameHookIsCalledWhicheverClassDeclaresItAndTheRestAreLeftOut) {
    // The local types cover the ways a hook can be present: Update alone, LateUpdate alone, and
    // both inherited from a base. A plain Component covers having neither.
    struct OnlyUpdate : Component {
        explicit OnlyUpdate(Hooks& hooks) : log(hooks) {}
        void Update() override { log.push_back("U.Update"); }
        Hooks& log;
    };
    struct OnlyLateUpdate : Component {
        explicit OnlyLateUpdate(Hooks& hooks) : log(hooks) {}
        void LateUpdate() override { log.push_back("L.LateUpdate"); }
        Hooks& log;
    };
    struct InheritsRecorder : Recorder {
        using Recorder::Recorder;
    };
    GameObject& object = world.CreateObject("O");
    // Plain Components stand first and last on the object, so leaving them out has to keep the
    // remaining ones in their order.
    object.AddComponent<Component>();
    object.AddComponent<OnlyUpdate>(log);
    object.AddComponent<OnlyLateUpdate>(log);
    auto& inherits = object.AddComponent<InheritsRecorder>(log, "R");
    object.AddComponent<Component>();
    // The first frame is run and thrown away, because it also holds R.Start. From the second frame
    // on the expected list is the same each time.
    world.Step(WORLD_FRAME);
    Take();
    const Hooks everyFrame = L({"U.Update", "R.Update", "L.LateUpdate", "R.LateUpdate"});
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(WORLD_FRAME);
        EXPECT_EQ(Take(), everyFrame) << "frame " << frame;
    }
    // The disabling is logged at once, outside the frame, which is why R.OnDisable stands in front
    // of U.Update below. R then has to return to its former place after being enabled.
    inherits.SetEnabled(false);
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"R.OnDisable", "U.Update", "L.LateUpdate"}));
    inherits.SetEnabled(true);
    Take();
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), everyFrame);
}

TEST_F(WorldLifecycle, FrameRunsItsPhasesInOrder) {
    Recorder& a = Make("A");
    auto s1 = world.OnFrameBegin.Subscribe([this] { log.push_back("FrameBegin"); });
    auto s2 = world.OnAfterUpdate.Subscribe([this] { log.push_back("AfterUpdate"); });
    auto s3 = world.OnAfterLateUpdate.Subscribe([this] { log.push_back("AfterLateUpdate"); });
    // By the time this listener runs, the frame counts as over and the deferred destruction is
    // done; the expected log has A.OnDestroy just before FrameEnd.
    auto s4 = world.OnFrameEnd.Subscribe([this] {
        log.push_back("FrameEnd");
        EXPECT_FALSE(world.InFrame());
    });
    // A asks for its own destruction in Update and still gets its LateUpdate. OnDisable and
    // OnDestroy follow after the AfterLateUpdate event, which places the destruction phase between
    // two observable points.
    a.onUpdate = [this](Recorder& self) { world.Destroy(&self.GetGameObject()); };
    Take();
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"FrameBegin", "A.Start", "A.Update", "AfterUpdate", "A.LateUpdate",
                         "AfterLateUpdate", "A.OnDisable", "A.OnDestroy", "FrameEnd"}));
    EXPECT_EQ(world.GetClock().frameCount, 1);
}

// ---- destruction

TEST_F(WorldLifecycle, DestroyInsideAFrameWaitsForTheEndOfTheFrame) {
    Recorder& a = Make("A");
    Make("Child", &a.GetGameObject());
    Recorder& b = Make("B");
    // The handle tells whether the object still exists: it tests true while A is only marked and
    // false once it has been freed, when a raw pointer could no longer be asked.
    Handle<GameObject> target(&a.GetGameObject());
    b.onUpdate = [&](Recorder&) {
        world.Destroy(target.Get());
        // Still there, and findable, for the rest of the frame; only marked.
        EXPECT_TRUE(target);
        EXPECT_TRUE(target->IsDestroyed());
        // Marking A leaves the tree intact, so its child can be found by path and still points to
        // it as parent.
        EXPECT_EQ(world.Find("A/Child")->Parent(), target.Get());
    };
    world.Step(WORLD_FRAME);
    Hooks frame = Take();
    // Only the last four entries matter here. The whole tree is disabled first and destroyed
    // afterwards, parent before child in both passes, so Child still exists when A.OnDestroy runs.
    EXPECT_EQ(Hooks(frame.end() - 4, frame.end()),
              L({"A.OnDisable", "Child.OnDisable", "A.OnDestroy", "Child.OnDestroy"}));
    EXPECT_FALSE(target);
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Roots().size(), 1u);
}

TEST_F(WorldLifecycle, DestroyBetweenFramesWaitsForTheEndOfTheNextFrame) {
    Recorder& a = Make("A");
    Handle<Component> h(&a);
    world.Destroy(&a.GetGameObject());
    // Marked, not freed: code up the stack (a hook, AddComponent's caller) may still hold it.
    EXPECT_TRUE(h);
    EXPECT_TRUE(a.GetGameObject().IsDestroyed());
    EXPECT_EQ(Take(), L({"A.Awake", "A.OnEnable"}));
    world.Step(WORLD_FRAME);
    EXPECT_FALSE(h);
    // An object marked between frames lives through one complete frame, including the Start it was
    // still owed, before its destruction hooks run.
    EXPECT_EQ(Take(), L({"A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(WorldLifecycle, DestroyingAnInactiveObjectRunsOnlyTheHooksItsComponentsEarned) {
    Recorder& woken = Make("Woken");
    // Woken has been awake and has had its OnDisable here, so of the hooks that end a component it
    // is owed OnDestroy alone.
    woken.GetGameObject().SetActive(false);
    Recorder& sleeping = Make("Sleeping", &woken.GetGameObject());
    // Changes nothing visible: the object's own flag is on, but its parent is inactive, so no
    // Awake comes.
    sleeping.GetGameObject().SetActive(true);
    Take();
    world.DestroyImmediate(&woken.GetGameObject());
    // No OnDisable (already inactive); the child never woke, so it gets no OnDestroy either.
    EXPECT_EQ(Take(), L({"Woken.OnDestroy"}));
}

TEST_F(WorldLifecycle, DestroyingOneComponentLeavesTheRest) {
    Recorder& a = Make("A");
    Recorder& b = Add(a.GetGameObject(), "B");
    world.Step(WORLD_FRAME);
    Take();
    // Passes the component, not its object, so A on the same object must be untouched. As with
    // objects, the removal waits for the end of the frame, and B still gets its LateUpdate.
    b.onUpdate = [this](Recorder& self) { world.Destroy(&self); };
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(),
              L({"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_EQ(world.Find("A")->GetComponents<Recorder>(), std::vector<Recorder*>{&a});
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), L({"A.Update", "A.LateUpdate"}));
}

// One way of destroying things from inside a hook. The rows vary what is destroyed, when, and from
// which hook; the common test checks that no destruction hook is lost or doubled and that the
// world still runs afterwards.
struct DestroyInHookCase {
    const char* name;
    // Runs in the child's Update (the child is "C", under parent "P", beside "S").
    std::function<void(World&, Recorder& child)> action;
    Hooks expectedEnd; // the destruction hooks that end the frame
    bool parentSurvives;
};

class WorldDestroyInHook : public WorldLifecycle, public ::testing::WithParamInterface<DestroyInHookCase> {};

TEST_P(WorldDestroyInHook, EveryObjectGetsItsDestructionHooksOnce) {
    const auto& c = GetParam();
    Recorder& parent = Make("P");
    Recorder& child = Make("C", &parent.GetGameObject());
    // S is an unrelated root that must come through every case unharmed. It is also updated after
    // C, so it shows that the frame's walk carries on once C or P has been destroyed.
    Make("S");
    world.Step(WORLD_FRAME);
    Take();
    // Runs in one frame only, since C is gone by the end of it in every row. The row outlives the
    // test body, so capturing it by reference is enough.
    child.onUpdate = [&](Recorder& self) { c.action(world, self); };
    world.Step(WORLD_FRAME);
    Hooks frame = Take();
    // What happened after the updates: LateUpdate of the survivors, then the destruction hooks.
    Hooks tail;
    for (auto& entry : frame)
        if (entry.find("Destroy") != std::string::npos || entry.find("Disable") != std::string::npos)
            tail.push_back(entry);
    // Only entries naming a Disable or Destroy hook were kept, so a row does not have to spell out
    // which Update and LateUpdate calls still took place.
    EXPECT_EQ(tail, c.expectedEnd);
    EXPECT_EQ(world.Find("P") != nullptr, c.parentSurvives);
    EXPECT_EQ(world.Find("P/C"), nullptr);
    ASSERT_NE(world.Find("S"), nullptr);
    // One more frame shows that nothing destroyed is still being called and that the survivors go
    // on in order.
    world.Step(WORLD_FRAME);
    EXPECT_EQ(Take(), c.parentSurvives ? L({"P.Update", "S.Update", "P.LateUpdate", "S.LateUpdate"})
                                       : L({"S.Update", "S.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDestroyInHook,
    ::testing::Values(
        DestroyInHookCase{"ItselfDeferred", [](World& w, Recorder& c) { w.Destroy(&c.GetGameObject()); },
                          L({"C.OnDisable", "C.OnDestroy"}), true},
        DestroyInHookCase{"ItselfImmediately",
                          [](World& w, Recorder& c) { w.DestroyImmediate(&c.GetGameObject()); },
                          L({"C.OnDisable", "C.OnDestroy"}), true},
        DestroyInHookCase{"ItsParentDeferred",
                          [](World& w, Recorder& c) { w.Destroy(c.GetGameObject().Parent()); },
                          L({"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}), false},
        DestroyInHookCase{"ItsParentImmediately",
                          [](World& w, Recorder& c) { w.DestroyImmediate(c.GetGameObject().Parent()); },
                          L({"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}), false},
        DestroyInHookCase{"ItselfThenItsParent",
                          [](World& w, Recorder& c) {
                              // The parent is fetched first and marked second. Requests are
                              // carried out in the order they were made, so C goes through both
                              // hooks before P, and P's own destruction does not reach C again.
                              GameObject* parent = c.GetGameObject().Parent();
                              w.Destroy(&c.GetGameObject());
                              w.Destroy(parent);
                          },
                          L({"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}), false},
        // The parent goes from inside the child's own destruction hook.
        DestroyInHookCase{"ItselfAndItsParentFromOnDestroy",
                          [](World& w, Recorder& c) {
                              // The request arrives while the end-of-frame destruction is already
                              // running. It is still honoured in the same frame: P is gone when
                              // Step returns.
                              c.onDestroy = [&w](Recorder& self) {
                                  w.Destroy(self.GetGameObject().Parent());
                              };
                              w.Destroy(&c.GetGameObject());
                          },
                          L({"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}), false},
        DestroyInHookCase{"ItselfAndItsParentImmediatelyFromOnDestroy",
                          [](World& w, Recorder& c) {
                              // Here P is torn down while its child is in the middle of OnDestroy.
                              // C must not get that hook a second time as part of P's tree, so the
                              // expected list names it once.
                              c.onDestroy = [&w](Recorder& self) {
                                  w.DestroyImmediate(self.GetGameObject().Parent());
                              };
                              w.Destroy(&c.GetGameObject());
                          },
                          L({"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}), false},
        DestroyInHookCase{"ItsParentImmediatelyFromOnDisable",
                          [](World& w, Recorder& c) {
                              // P is destroyed between C's two hooks. C has had its OnDisable, so
                              // the parent's tear-down adds only P.OnDisable; C.OnDestroy then
                              // follows P.OnDestroy, and each of the four hooks is logged once.
                              c.onDisable = [&w](Recorder& self) {
                                  w.DestroyImmediate(self.GetGameObject().Parent());
                              };
                              w.Destroy(&c.GetGameObject());
                          },
                          L({"C.OnDisable", "P.OnDisable", "P.OnDestroy", "C.OnDestroy"}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldLifecycle, ImmediateDestructionOfAnAncestorFromADestructionHookOutsideAFrame) {
    Recorder& parent = Make("P");
    Recorder& child = Make("C", &parent.GetGameObject());
    Make("G", &child.GetGameObject());
    // The ancestor is destroyed while the destruction of C's subtree is half done: C and G are
    // disabled, but G has not had its OnDestroy.
    child.onDestroy = [this](Recorder& self) { world.DestroyImmediate(self.GetGameObject().Parent()); };
    Take();
    world.DestroyImmediate(&child.GetGameObject());
    // P's two hooks are slotted in right after C.OnDestroy, where the action ran. G.OnDestroy
    // still comes, once and last, although both its ancestors have already had theirs.
    EXPECT_EQ(Take(),
              L({"C.OnDisable", "G.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy", "G.OnDestroy"}));
    EXPECT_TRUE(world.Roots().empty());
}

TEST_F(WorldLifecycle, ShutDownRunsTheDestructionHooksOfEveryObject) {
    // Held by pointer so that the shut-down can be triggered at a chosen point. The recorders
    // refer to the list below, which is declared later and would go first at the end of the scope,
    // so the reset has to come before that.
    auto inner = std::make_unique<World>();
    Hooks shutdown;
    inner->CreateObject("A").AddComponent<Recorder>(shutdown, "A");
    GameObject& b = inner->CreateObject("B");
    b.AddComponent<Recorder>(shutdown, "B");
    // B has been awake, so it is owed OnDestroy at shut-down but no further OnDisable. C is
    // created beneath it while it is inactive, never wakes, and leaves no trace in the log.
    b.SetActive(false);
    inner->CreateObject("C", &b).AddComponent<Recorder>(shutdown, "C");
    EXPECT_EQ(World::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(shutdown, L({"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B.OnDisable", "A.OnDisable",
                           "A.OnDestroy", "B.OnDestroy"}));
    // With the inner world gone, the fixture's world is the current one again.
    EXPECT_EQ(World::Current(), &world);
}

// A plain TEST without the fixture: the fixture's own world would stay alive, and Current could
// not become null below.
TEST(WorldCurrent, FallsBackToAWorldThatIsStillAliveWhateverTheOrderOfDestruction) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::Current(), b.get());
    // Removing the older world leaves the newest as current; the pair further down removes the
    // newest instead and falls back to the older one.
    a.reset();
    EXPECT_EQ(World::Current(), b.get());
    b.reset();
    EXPECT_EQ(World::Current(), nullptr);

    auto c = std::make_unique<World>();
    auto d = std::make_unique<World>();
    d.reset();
    EXPECT_EQ(World::Current(), c.get());
}

// Two worlds side by side: whatever runs for one of them (a frame and its hooks, a hook run between
// frames, a scene build, the shut-down) reads that world as the current one and its clock, not the
// newest world's; code outside all of them reads the newest.
TEST(WorldCurrent, IsTheWorldThatRunsTheCodeWhenWorldsLiveSideBySide) {
    Hooks log;
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    // Only the older world is slowed, so a delta shows which clock was read: 0.1 * 0.5 = 0.05 for
    // this one, against an unscaled step for the other.
    older->SetTimeScale(0.5f);
    std::vector<World*> seen;
    std::vector<float> deltas;
    auto note = [&](Recorder&) {
        seen.push_back(World::Current());
        deltas.push_back(Time::DeltaTime());
    };
    GameObject& object = older->CreateObject("Older");
    // Inactive before the recorder is added, so the actions are in place before Awake runs.
    object.SetActive(false);
    Recorder& r = object.AddComponent<Recorder>(log, "R");
    // OnEnable and OnLateUpdate get no action. The log therefore holds seven hooks, while five of
    // them, plus the scene build, make the six entries in seen.
    r.onAwake = r.onStart = r.onUpdate = r.onDisable = r.onDestroy = note;
    older->RegisterScene(0, "Built", [&](World&) { seen.push_back(World::Current()); });
    EXPECT_EQ(World::Current(), newer.get()) << "outside every scope: the newest";

    object.SetActive(true); // Awake between frames
    older->Step(0.1f);      // Start, Update
    older->LoadScene(0);    // the builder (Older was made before any scene: it stays)
    // Stepping the newer world must add nothing to the lists, because the recorder belongs to the
    // other one.
    newer->Step(0.1f);
    {
        // A Scope makes its world current until the block ends, then restores the one before it,
        // so scopes can be nested.
        World::Scope scope(*older);
        EXPECT_EQ(World::Current(), older.get());
        {
            World::Scope inner(*newer);
            EXPECT_EQ(World::Current(), newer.get()) << "the innermost scope wins";
        }
        EXPECT_EQ(World::Current(), older.get());
    }
    older.reset();
    EXPECT_EQ(World::Current(), newer.get());
    for (World* w : seen)
        EXPECT_NE(w, newer.get());
    // Guards the two index reads that follow. Entry 0 comes from Awake, which ran between frames,
    // and is left unchecked.
    ASSERT_GE(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[1], 0.05f) << "Start reads the older world's clock";
    EXPECT_FLOAT_EQ(deltas[2], 0.05f) << "Update reads the older world's clock";
    EXPECT_EQ(log, L({"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate", "R.OnDisable",
                      "R.OnDestroy"}));
    EXPECT_EQ(seen.size(), 6u) << "Awake, Start, Update, the build, OnDisable, OnDestroy";
}

// ---- scenes

class WorldScenes : public WorldLifecycle {
protected:
    // Only registers the builders; nothing exists until a test loads a scene. Scene 0 has two root
    // trees, Menu with its Button, and Camera, so that the order across trees can be seen as well.
    void SetUp() override {
        world.RegisterScene(0, "Menu", [this](World& w) {
            Recorder& a = Add(w.CreateObject("Menu"), "Menu");
            // The whole scene exists before any hook: Awake sees the objects built after it.
            a.onAwake = [this](Recorder&) {
                seenInAwake.push_back(world.Find("Menu/Button") != nullptr &&
                                      world.Find("Camera") != nullptr);
            };
            // Menu can be looked up by name while the scene is still being built, before any of
            // its hooks has run.
            Add(w.CreateObject("Button", w.Find("Menu")), "Button");
            Add(w.CreateObject("Camera"), "Camera");
        });
        world.RegisterScene(1, "Game", [this](World& w) { Add(w.CreateObject("Board"), "Board"); });
    }
    // Gets one entry for each Awake of Menu: true when the objects built after Menu were already
    // there.
    std::vector<bool> seenInAwake;
};

TEST_F(WorldScenes, EveryAwakeOfASceneRunsBeforeAnyStart) {
    // Outside a frame the load takes effect before the call returns, so the index, the name and
    // the Awake hooks can be checked without a Step.
    world.LoadScene(0);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_EQ(seenInAwake, std::vector<bool>{true});
    EXPECT_EQ(Take(), L({"Menu.Awake", "Menu.OnEnable", "Button.Awake", "Button.OnEnable", "Camera.Awake",
                         "Camera.OnEnable"}));
    world.Step(WORLD_FRAME);
    // Looks at the front of the log without taking it: three Starts in a row mean that no Update
    // came between them.
    EXPECT_EQ(Hooks(log.begin(), log.begin() + 3), L({"Menu.Start", "Button.Start", "Camera.Start"}));
}

TEST_F(WorldScenes, LoadInsideAFrameSwitchesAtItsEndAndKeepsObjectsMarkedToSurvive) {
    world.LoadScene(0);
    GameObject& keeper = world.CreateObject("Keeper");
    Add(keeper, "Keeper");
    Make("Kept", &keeper);
    // The mark covers the tree below Keeper too. Both Keeper and Kept then report scene -1,
    // meaning they belong to no scene, while Camera stays with scene 0.
    world.DontDestroyOnLoad(&keeper);
    {
        // Survival belongs to whole trees: a nested object stays with its scene, with a warning.
        engine::Log::Capture capture;
        world.DontDestroyOnLoad(world.Find("Menu/Button"));
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "Menu/Button"));
    }
    EXPECT_EQ(keeper.SceneIndex(), -1);
    EXPECT_EQ(world.Find("Keeper/Kept")->SceneIndex(), -1);
    EXPECT_EQ(world.Find("Camera")->SceneIndex(), 0);
    world.Step(WORLD_FRAME);
    Take();
    int activated = -1;
    auto sub = world.OnSceneActivated.Subscribe([&](int index) { activated = index; });
    // The load is asked for in the middle of a frame by an object that outlives the switch. The
    // active index still reads 0 right after the call and changes once the frame's updates are
    // over.
    world.Find("Keeper")->GetComponent<Recorder>()->onUpdate = [this](Recorder&) {
        world.LoadScene(1);
        EXPECT_EQ(world.ActiveSceneIndex(), 0); // not yet
    };
    world.Step(WORLD_FRAME);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(world.ActiveSceneName(), "Game");
    EXPECT_EQ(world.Find("Menu"), nullptr);
    EXPECT_EQ(world.Find("Camera"), nullptr);
    ASSERT_NE(world.Find("Keeper/Kept"), nullptr);
    ASSERT_NE(world.Find("Board"), nullptr);
    Hooks frame = Take();
    // The old scene goes after the frame's last LateUpdate, then the new one wakes.
    const Hooks expectedTail = L({"Menu.OnDisable", "Button.OnDisable", "Menu.OnDestroy", "Button.OnDestroy",
                                  "Camera.OnDisable", "Camera.OnDestroy", "Board.Awake", "Board.OnEnable"});
    ASSERT_GE(frame.size(), expectedTail.size());
    // Compares only the end of the log, as the frame's ordinary hooks come first. The old scene
    // goes tree by tree: Menu and Button are both disabled, then both destroyed, and only then
    // does Camera follow. The cast gives the iterator arithmetic a signed offset.
    EXPECT_EQ(Hooks(frame.end() - static_cast<long>(expectedTail.size()), frame.end()), expectedTail);
    EXPECT_EQ(world.Find("Board")->SceneIndex(), 1);
}

TEST_F(WorldScenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    world.LoadScene(0);
    // Loading is spread over three frames, and its share of the progress is 0.9, so each frame
    // adds 0.9 / 3 = 0.3.
    world.SetBackgroundLoadFrames(3);
    auto op = world.LoadSceneAsync(1);
    // Keeps the loaded scene waiting, with scene 0 still active, until permission is given below.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    // Five frames are two more than the load needs, so the last three readings all show 0.9 and
    // the operation is still not done.
    for (int i = 0; i < 5; ++i) {
        world.Step(WORLD_FRAME);
        progress.push_back(op->Progress());
        EXPECT_FALSE(op->IsDone());
        EXPECT_EQ(world.ActiveSceneIndex(), 0);
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    for (int i = 2; i < 5; ++i)
        EXPECT_FLOAT_EQ(progress[static_cast<size_t>(i)], 0.9f);
    ASSERT_NE(world.Find("Menu"), nullptr);

    bool completedInFrame = false;
    op->OnCompleted([&] {
        completedInFrame = true;
        EXPECT_NE(world.Find("Board"), nullptr); // the new scene is there when completion is reported
    });
    // Permission lets the next frame do the switch: after it progress jumps from 0.9 to 1, Menu is
    // gone, and the callback registered above has run with Board in place.
    op->SetAllowSceneActivation(true);
    world.Step(WORLD_FRAME);
    EXPECT_TRUE(completedInFrame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_EQ(world.Find("Menu"), nullptr);
}

TEST_F(WorldScenes, UnknownSceneIsAnError) {
    // The fixture registers scenes 0 and 1 only. Both ways of loading report the bad index at the
    // call itself, not later when the switch would happen.
    EXPECT_THROW(world.LoadScene(7), std::out_of_range);
    EXPECT_THROW(world.LoadSceneAsync(7), std::out_of_range);
}

TEST_F(WorldScenes, ObjectDestroyedInItsAwakeDuringASceneSwitchNeverStarts) {
    // The usual guard of a single-instance manager: a second copy removes itself in Awake.
    world.RegisterScene(2, "Dupes", [this](World& w) {
        for (const char* name : {"First", "Second"}) {
            Recorder& r = Add(w.CreateObject(name), name);
            // Set during the build, so the action is in place when Awake runs after the whole
            // scene exists.
            r.onAwake = [this](Recorder& self) {
                if (world.FindObjectsOfType<Recorder>().front() != &self)
                    world.Destroy(&self.GetGameObject());
            };
        }
    });
    Recorder& trigger = Make("Trigger");
    world.DontDestroyOnLoad(&trigger.GetGameObject());
    trigger.onUpdate = [this](Recorder& self) {
        world.LoadScene(2);
        // Trigger outlives the switch, so without this the second frame would load the scene
        // again.
        self.onUpdate = nullptr;
    };
    world.Step(WORLD_FRAME);
    // Second woke and was removed within the same Step, although its destruction was requested
    // only while the scene was being switched.
    EXPECT_EQ(world.Find("Second"), nullptr);
    Take();
    world.Step(WORLD_FRAME);
    // rfind with position 0 is a prefix test, so an entry such as "Second.Start" would fail it.
    // This is the frame in which the new scene's objects get their Start.
    for (auto& entry : Take())
        EXPECT_EQ(entry.rfind("Second", 0), std::string::npos) << entry;
}

// ---- hierarchy

TEST(WorldHierarchy, SiblingOrderFollowsCreationAndMoves) {
    World world;
    GameObject& root = world.CreateObject("Root");
    for (const char* n : {"A", "B", "C", "D"})
        world.CreateObject(n, &root);
    // Joins the children's one-letter names, so sibling order can be read as a word.
    auto names = [&root] {
        std::string s;
        for (GameObject* c : root.Children())
            s += c->Name();
        return s;
    };
    EXPECT_EQ(names(), "ABCD");
    root.Find("A")->SetAsLastSibling();
    EXPECT_EQ(names(), "BCDA");
    root.Find("D")->SetAsFirstSibling();
    EXPECT_EQ(names(), "DBCA");
    // The index counts places after the object has been taken out: "DBCA" without D is "BCA", and
    // D put in at 2 gives "BCDA".
    root.Find("D")->SetSiblingIndex(2);
    EXPECT_EQ(names(), "BCDA");
    root.Find("B")->SetSiblingIndex(99); // clamped to the end
    EXPECT_EQ(names(), "CDAB");
    EXPECT_EQ(root.Find("A")->SiblingIndex(), 2);

    // Moving to another parent puts it last there; moving back to the roots makes it a root again.
    GameObject& other = world.CreateObject("Other");
    world.CreateObject("X", &other);
    root.Find("C")->SetParent(&other);
    EXPECT_EQ(names(), "DAB");
    // X already holds index 0, so the newcomer C is found at index 1.
    EXPECT_EQ(other.Child(1).Name(), "C");
    other.Child(1).SetParent(nullptr);
    EXPECT_EQ(world.Roots().back()->Name(), "C");
    EXPECT_EQ(world.Find("C")->Parent(), nullptr);
    // An object cannot be placed under its own descendant or under itself, as either would close
    // the tree into a loop; both are refused with an exception.
    EXPECT_THROW(root.SetParent(root.Find("A")), std::logic_error);
    EXPECT_THROW(root.SetParent(&root), std::logic_error);
}

TEST(WorldHierarchy, FindWalksNamePathsThroughInactiveObjectsAndAllSameNamedBranches) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& first = world.CreateObject("Panel", &canvas);
    world.CreateObject("Title", &first);
    GameObject& second = world.CreateObject("Panel", &canvas);
    second.SetActive(false);
    GameObject& play = world.CreateObject("Play", &second);

    // When several siblings share a name and each would match, the first in order is returned.
    EXPECT_EQ(world.Find("Canvas/Panel"), &first);
    EXPECT_EQ(world.Find("Canvas/Panel/Play"), &play); // found in the second branch of that name
    // A search from an object starts at its children, so the object's own name is not part of the
    // path.
    EXPECT_EQ(canvas.Find("Panel/Play"), &play);
    EXPECT_EQ(play.Path(), "Canvas/Panel/Play");
    EXPECT_TRUE(play.IsChildOf(canvas));
    EXPECT_FALSE(canvas.IsChildOf(play));
    // A world path begins at a root and must match to its end with exact case. "Panel" fails
    // because it is not a root, "Canvas/Panel/Play/Deeper" goes one level too far, and "canvas"
    // differs from "Canvas" in case.
    for (const char* missing : {"", "Canvas/", "Canvas/Nope", "Panel", "Canvas/Panel/Play/Deeper", "canvas"})
        EXPECT_EQ(world.Find(missing), nullptr) << missing;
}

// Compares with a small absolute tolerance, since turning by sine and cosine leaves rounding
// errors even where the expected value is a whole number.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(WorldHierarchy, WorldTransformComposesParentScaleRotationAndPosition) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.SetLocalPosition({1, 2});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 3, 1});
    GameObject& child = world.CreateObject("Child", &parent);
    child.SetLocalPosition({1, 1});
    child.SetLocalRotation(30);
    child.SetLocalScale({0.5f, 0.5f, 1});

    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved by (1, 2).
    ExpectNear(child.Position(), {-2, 4});
    // Rotations add up along the chain, 90 + 30 = 120, and scales multiply per axis: 2 * 0.5 = 1
    // and 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(child.Rotation(), 120);
    ExpectNear(child.LossyScale(), {1, 1.5f, 1});
    // In the child's own steps (2, 0) is halved to (1, 0), turned by 30 degrees to (0.866, 0.5)
    // and moved by the child's local (1, 1). The parent's transform of that point must agree.
    ExpectNear(child.TransformPoint({2, 0}), parent.TransformPoint(Vec3{1, 1} + Vec3{0.8660254f, 0.5f}));
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({0.25f, -4})), {0.25f, -4});

    // World setters work back through the parent. For the rotation below that means -45 - 90 =
    // -135 as the local value.
    child.SetPosition({5, -1});
    ExpectNear(child.Position(), {5, -1});
    child.SetRotation(-45);
    EXPECT_FLOAT_EQ(child.LocalRotation(), -135);

    // Re-parenting keeps the world placement unless asked not to.
    GameObject& other = world.CreateObject("Other");
    other.SetLocalPosition({-3, 0});
    other.SetLocalScale({2, 2, 1});
    const Vec3 before = child.Position();
    // To stay at world (5, -1) under a parent at (-3, 0) with scale 2, the local position becomes
    // (8 / 2, -1 / 2) = (4, -0.5), and the local scale is adjusted so that the lossy scale is
    // unchanged.
    child.SetParent(&other);
    ExpectNear(child.Position(), before);
    EXPECT_FLOAT_EQ(child.Rotation(), -45);
    ExpectNear(child.LossyScale(), {1, 1.5f, 1});
    const Vec3 local = child.LocalPosition();
    // With false the local values are carried over as they are: (4, -0.5) stays, and the world
    // position follows from the new parent instead.
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), local);
}

// ---- prefabs

TEST_F(WorldLifecycle, PrefabCopiesRunTheirHooksOnceTheWholeTreeExists) {
    std::vector<std::string> seen;
    // The builder runs for each copy and receives a root that already carries the prefab's name.
    // It captures this test's variables by reference, so the prefab must not be used after they
    // are gone.
    Prefab prefab("Piece", [&](GameObject& root) {
        Recorder& r = Add(root, "Root");
        r.onAwake = [&seen](Recorder& self) {
            // Body and Shadow are added further down in the builder, so "complete" shows that the
            // root's Awake waited for the builder to finish.
            GameObject* shadow = self.GetGameObject().Find("Body/Shadow");
            seen.push_back(shadow && shadow->GetComponent<Recorder>() ? "complete" : "partial");
        };
        GameObject& body = world.CreateObject("Body", &root);
        Add(body, "Body");
        Add(world.CreateObject("Shadow", &body), "Shadow");
    });
    GameObject& holder = world.CreateObject("Holder");
    holder.SetLocalPosition({10, 0});
    // The position and angle are world values even with a parent: Holder stands at (10, 0), and
    // the copy is still expected at (1, 1).
    GameObject& copy = prefab.Instantiate({1, 1}, 90, &holder);
    EXPECT_EQ(seen, std::vector<std::string>{"complete"});
    EXPECT_EQ(copy.Name(), "Piece");
    ExpectNear(copy.Position(), {1, 1});
    EXPECT_FLOAT_EQ(copy.Rotation(), 90);
    EXPECT_EQ(Take(), L({"Root.Awake", "Root.OnEnable", "Body.Awake", "Body.OnEnable", "Shadow.Awake",
                         "Shadow.OnEnable"}));
    // A second copy is a fresh tree.
    Recorder& again = prefab.Instantiate<Recorder>();
    EXPECT_NE(&again.GetGameObject(), &copy);
    // Without a parent the copy becomes a root, placed last.
    EXPECT_EQ(world.Roots().back(), &again.GetGameObject());
    // Two refusals: a prefab without a builder cannot be instantiated, and the typed form throws
    // when the built tree does not have the requested component.
    EXPECT_THROW(Prefab().Instantiate(), std::logic_error);
    EXPECT_THROW(Prefab("Empty", [](GameObject&) {}).Instantiate<Recorder>(), std::logic_error);
}

TEST_F(WorldLifecycle, PrefabInstantiatedInsideAnAwakeFinishesBeforeThatAwakeReturns) {
    Prefab prefab("Popup", [&](GameObject& root) { Add(root, "Popup"); });
    world.RegisterScene(0, "Menu", [&](World& w) {
        Recorder& a = Add(w.CreateObject("A"), "A");
        a.onAwake = [&](Recorder&) {
            // Instantiated while the scene's own hooks are being worked through. The copy's hooks
            // run before this call returns, whereas B, built with the scene, still waits for its
            // turn.
            prefab.Instantiate();
            log.push_back("A.AwakeEnds");
        };
        Add(w.CreateObject("B"), "B");
    });
    world.LoadScene(0);
    // A.OnEnable follows only after A's Awake has ended, so the Popup hooks fall entirely inside
    // that Awake.
    EXPECT_EQ(Take(), L({"A.Awake", "Popup.Awake", "Popup.OnEnable", "A.AwakeEnds", "A.OnEnable", "B.Awake",
                         "B.OnEnable"}));
}

TEST_F(WorldLifecycle, PrefabUnderAnInactiveParentWaitsForActivation) {
    Prefab prefab("Item", [&](GameObject& root) { Add(root, "Item"); });
    GameObject& list = world.CreateObject("List");
    list.SetActive(false);
    // The copy is active itself but sits below an inactive list, so finishing the prefab releases
    // no hooks. Activating the list later brings the held-back Awake and OnEnable.
    prefab.Instantiate(&list);
    EXPECT_EQ(Take(), Hooks{});
    list.SetActive(true);
    EXPECT_EQ(Take(), L({"Item.Awake", "Item.OnEnable"}));
}

} // namespace
} // namespace engine
