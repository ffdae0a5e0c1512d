// Routines: when they resume (frames, scaled and real seconds, conditions, asynchronous operations),
// nesting, stopping (by handle, with their owner, from inside), exceptions, and long chains.
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineSystem.h"
#include "engine/core/World.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// Logs its frame hooks when asked to, and runs an optional action in Update.
class Host : public Component {
public:
    Trace* trace = nullptr;
    std::function<void(Host&)> onUpdate;

protected:
    void Update() override {
        if (trace)
            trace->push_back("Update");
        // The function is copied before the call because the action may clear onUpdate; calling
        // the member directly would destroy the closure while it runs.
        if (auto f = onUpdate)
            f(*this);
    }
    void LateUpdate() override {
        if (trace)
            trace->push_back("LateUpdate");
    }
};

// Notes when a routine's locals are destroyed (the routine ended or was stopped).
class Guard {
public:
    Guard(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    Guard(const Guard&) = delete;
    // The entry marks the moment the routine's frame is torn down, so its place in the trace shows
    // what came before and after. The trace must outlive the guard.
    ~Guard() { _trace.push_back(_name + " gone"); }

private:
    Trace& _trace;
    std::string _name;
};

// An operation the test completes by hand.
class ManualOperation : public AsyncOperation {
public:
    void Finish() { Complete(); }
};

// The count is 0 until the first Step, and code run during the nth Step sees n.
long FrameOf(World& world) {
    return world.GetClock().frameCount;
}

// Each test gets a fresh world, stepped by hand in frames of 0.1 s, so the expected frame numbers
// can be worked out on paper. Hosts belong to the world, and a reference to one is dead once its
// object is destroyed.
class Routines : public ::testing::Test {
protected:
    Host& MakeHost(const std::string& name = "Host", GameObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<Host>();
    }
    void Steps(int n, float frame = FRAME) {
        for (int i = 0; i < n; ++i)
            world.Step(frame);
    }
    size_t Running() { return world.GetSystem<RoutineSystem>().RunningCount(); }

    static constexpr float FRAME = 0.1f;
    Trace trace; // before the world: routines stopped at shut-down still write to it
    World world;
};

// ---- resume timing

Routine EveryFrame(World& world, Trace& trace, int frames) {
    for (int i = 0; i < frames; ++i) {
        trace.push_back("routine@" + std::to_string(FrameOf(world)));
        co_await NextFrame();
    }
    trace.push_back("done@" + std::to_string(FrameOf(world)));
}

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeAfterUpdateOnEveryFrame) {
    Host& host = MakeHost();
    RoutineHandle h = StartRoutine(host, EveryFrame(world, trace, 2));
    EXPECT_EQ(trace, Trace{"routine@0"});
    EXPECT_TRUE(h.IsRunning());
    host.trace = &trace;
    Steps(3);
    // Each frame runs Update, then the waiting routines, then LateUpdate. The third frame has the
    // hooks alone, as the routine ended in the second.
    EXPECT_EQ(trace, (Trace{"routine@0", "Update", "routine@1", "LateUpdate", "Update", "done@2",
                            "LateUpdate", "Update", "LateUpdate"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Running(), 0u);
}

TEST_F(Routines, ResumeInTheOrderTheyWereStarted) {
    Host& a = MakeHost("A");
    Host& b = MakeHost("B");
    // Everything comes in as a parameter, because parameters are copied into the coroutine's frame
    // while captures stay in the lambda object, which is gone before this endless routine is
    // stopped.
    auto tagged = [](Trace& t, const char* tag) -> Routine {
        for (;;) {
            co_await NextFrame();
            t.push_back(tag);
        }
    };
    // Starting on b first, the host made second, tells start order apart from creation order.
    StartRoutine(b, tagged(trace, "first"));
    StartRoutine(a, tagged(trace, "second"));
    Steps(2);
    EXPECT_EQ(trace, (Trace{"first", "second", "first", "second"}));
}

enum class WaitKind { NextFrame, Scaled, Realtime };

struct TimingCase {
    const char* name;
    WaitKind kind;
    float seconds;
    float timeScale;
    long resumeFrame; // -1: not within 30 frames
};

// resumedAt is written through a reference, so the caller's variable must outlive any step that
// can resume the routine. A wait that does not end leaves the caller's -1 in place.
Routine WaitOnce(World& world, WaitKind kind, float seconds, long& resumedAt) {
    switch (kind) {
    case WaitKind::NextFrame:
        co_await NextFrame();
        break;
    case WaitKind::Scaled:
        co_await Seconds(seconds);
        break;
    case WaitKind::Realtime:
        co_await SecondsRealtime(seconds);
        break;
    }
    resumedAt = FrameOf(world);
}

class RoutineTiming : public Routines, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTiming, ResumesOnTheFirstFrameThatReachesTheWait) {
    const TimingCase& c = GetParam();
    world.SetTimeScale(c.timeScale);
    long resumedAt = -1;
    // Started from inside frame 1's Update, as game code starts routines.
    Host& host = MakeHost();
    host.onUpdate = [&](Host& self) {
        self.onUpdate = nullptr;
        // Routines resume after Update, so this frame's pass still lies ahead. A next-frame wait
        // must not end in it: the expected frame is 2, not 1.
        StartRoutine(self, WaitOnce(world, c.kind, c.seconds, resumedAt));
    };
    Steps(30);
    EXPECT_EQ(resumedAt, c.resumeFrame);
}

// BetweenFrames starts at 0.1 s and is due at 0.35 s: frame 3 (0.3 s) is too early, so it resumes
// in frame 4. HalfSpeed starts at 0.05 s and is due at 0.35 s, which is 7 frames of 0.05 s.
// DoubleSpeed starts at 0.2 s and is due at 0.6 s, frame 3. For such exact multiples, float
// rounding must not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineTiming,
                         ::testing::Values(
                             // Frames of 0.1 s; started at 0.1 s (scaled: 0.1 s times the scale).
                             TimingCase{"NextFrame", WaitKind::NextFrame, 0, 1, 2},
                             TimingCase{"NextFrameWhilePaused", WaitKind::NextFrame, 0, 0, 2},
                             TimingCase{"ZeroSecondsIsAFrame", WaitKind::Scaled, 0, 1, 2},
                             TimingCase{"NegativeSecondsIsAFrame", WaitKind::Scaled, -1, 1, 2},
                             TimingCase{"ExactMultipleOfTheFrame", WaitKind::Scaled, 0.3f, 1, 4},
                             TimingCase{"BetweenFrames", WaitKind::Scaled, 0.25f, 1, 4},
                             TimingCase{"HalfSpeed", WaitKind::Scaled, 0.3f, 0.5f, 7},
                             TimingCase{"DoubleSpeed", WaitKind::Scaled, 0.4f, 2, 3},
                             TimingCase{"Paused", WaitKind::Scaled, 0.3f, 0, -1},
                             TimingCase{"RealtimeAtHalfSpeed", WaitKind::Realtime, 0.3f, 0.5f, 4},
                             TimingCase{"RealtimeWhilePaused", WaitKind::Realtime, 0.3f, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ScaledWaitFollowsTimeScaleChangesWhileWaiting) {
    Host& host = MakeHost();
    long resumedAt = -1;
    StartRoutine(host, WaitOnce(world, WaitKind::Scaled, 1.0f, resumedAt)); // at time 0
    Steps(5);                                                               // 0.5 s
    world.SetTimeScale(0);
    Steps(10);
    EXPECT_EQ(resumedAt, -1);
    world.SetTimeScale(0.5f);
    Steps(9); // 0.45 s more
    EXPECT_EQ(resumedAt, -1);
    Steps(1);
    // 5 frames at full speed, 10 paused and 10 at half speed give 0.5 + 0 + 0.5 = 1.0 s, reached
    // in frame 25. A resume frame worked out once at the start would miss both changes of scale.
    EXPECT_EQ(resumedAt, 25);
}

// WaitWhile gets the negated flag, so both branches wait for it to become true. The flag is held
// by reference to see the change made later.
Routine WaitForFlag(World& world, const bool& flag, bool until, long& resumedAt) {
    if (until)
        co_await WaitUntil([&flag] { return flag; });
    else
        co_await WaitWhile([&flag] { return !flag; });
    resumedAt = FrameOf(world);
}

TEST_F(Routines, ConditionsAreCheckedAfterEveryUpdateAndAtOnceWhenAwaited) {
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
        World w;
        Host& host = w.CreateObject("Host").AddComponent<Host>();
        bool flag = false;
        long resumedAt = -1;
        StartRoutine(host, WaitForFlag(w, flag, until, resumedAt));
        for (int i = 0; i < 3; ++i)
            w.Step(FRAME);
        EXPECT_EQ(resumedAt, -1);
        host.onUpdate = [&](Host&) { flag = true; };
        w.Step(FRAME);
        EXPECT_EQ(resumedAt, 4); // set in this frame's Update, seen right after it

        // Already holding: no wait at all.
        long again = -1;
        StartRoutine(host, WaitForFlag(w, flag, until, again));
        EXPECT_EQ(again, 4);
    }
}

// op is taken by value, so the coroutine's frame shares ownership and the operation lives while it
// is awaited. The await hands back the same pointer.
Routine AwaitOperation(World& world, std::shared_ptr<ManualOperation> op, Trace& trace) {
    std::shared_ptr<ManualOperation> same = co_await op;
    trace.push_back("resumed@" + std::to_string(FrameOf(world)) + (same == op ? " same" : " other"));
}

TEST_F(Routines, AsyncOperationResumesTheFrameItIsSeenDone) {
    Host& host = MakeHost();
    auto op = std::make_shared<ManualOperation>();
    StartRoutine(host, AwaitOperation(world, op, trace));
    Steps(2);
    EXPECT_TRUE(trace.empty());
    host.onUpdate = [&](Host& self) {
        op->Finish();
        self.onUpdate = nullptr;
    };
    Steps(1);
    // Finish is called in frame 3's Update and waits are checked right after it, so no frame is
    // lost.
    EXPECT_EQ(trace, Trace{"resumed@3 same"});

    // Completed before the routine starts (or between frames): it goes on at once.
    trace.clear();
    auto done = std::make_shared<ManualOperation>();
    done->Finish();
    StartRoutine(host, AwaitOperation(world, done, trace));
    EXPECT_EQ(trace, Trace{"resumed@3 same"});
}

Routine AwaitSceneLoad(World& world, Trace& trace) {
    auto op = co_await world.LoadSceneAsync(1);
    trace.push_back("scene " + std::to_string(op->SceneIndex()) + " done=" + std::to_string(op->IsDone()) +
                    " board=" + std::to_string(world.Find("Board") != nullptr));
}

TEST_F(Routines, AwaitingASceneLoadGoesOnOnceTheNewSceneIsActive) {
    world.RegisterScene(0, "Menu", [](World& w) { w.CreateObject("Menu"); });
    world.RegisterScene(1, "Game", [](World& w) { w.CreateObject("Board"); });
    world.SetBackgroundLoadFrames(2);
    world.LoadScene(0);
    Host& host = MakeHost("Loader");
    // The loader has to survive the scene change: destroying its object would stop the routine
    // that awaits the load.
    world.DontDestroyOnLoad(&host.GetGameObject());
    StartRoutine(host, AwaitSceneLoad(world, trace));
    Steps(2); // activated at the end of frame 2
    EXPECT_TRUE(trace.empty());
    Steps(1);
    EXPECT_EQ(trace, Trace{"scene 1 done=1 board=1"});
}

// ---- nesting

Routine Child(World& world, Trace& trace, int frames) {
    Guard g(trace, "child");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    trace.push_back("child ends@" + std::to_string(FrameOf(world)));
}

Routine Parent(World& world, Trace& trace) {
    Guard g(trace, "parent");
    trace.push_back("parent starts@" + std::to_string(FrameOf(world)));
    co_await Child(world, trace, 2);
    trace.push_back("parent goes on@" + std::to_string(FrameOf(world)));
    co_await Child(world, trace, 0); // ends at once: no frame passes
    trace.push_back("parent ends@" + std::to_string(FrameOf(world)));
}

TEST_F(Routines, AwaitedRoutineRunsInsideTheAwaitingOne) {
    Host& host = MakeHost();
    RoutineHandle h = StartRoutine(host, Parent(world, trace));
    Steps(3);
    // The first child waits through frames 1 and 2. Its parent goes on in that same frame 2, after
    // the child's locals are gone, and the third step adds nothing.
    EXPECT_EQ(trace, (Trace{"parent starts@0", "child ends@2", "child gone", "parent goes on@2",
                            "child ends@2", "child gone", "parent ends@2", "parent gone"}));
    EXPECT_FALSE(h.IsRunning());
}

// The co_await makes this a coroutine even when frames is 0, so the exception is thrown by the
// running body and reaches whoever awaits it, not the code that calls Throws.
Routine Throws(int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    throw std::runtime_error("child failed");
}

Routine CatchesChild(Trace& trace) {
    try {
        co_await Throws(1);
    } catch (const std::runtime_error& e) {
        trace.push_back(std::string("caught ") + e.what());
    }
    // C++ does not allow co_await inside a catch handler, so this wait comes after it. It shows
    // that the routine can still wait once it has caught.
    co_await NextFrame();
    trace.push_back("went on");
}

TEST_F(Routines, ExceptionOfAnAwaitedRoutineComesOutOfTheAwait) {
    Log::Capture capture;
    Host& host = MakeHost();
    StartRoutine(host, CatchesChild(trace));
    Steps(2);
    EXPECT_EQ(trace, (Trace{"caught child failed", "went on"}));
    EXPECT_TRUE(capture.Messages(LogLevel::Error).empty());
}

Routine AwaitsUncaught(Trace& trace) {
    Guard g(trace, "outer");
    co_await Throws(0);
    trace.push_back("never");
}

Routine AwaitsAMovedFromRoutine(Trace& trace) {
    Routine child = Throws(0);
    Routine taken = std::move(child);
    // The body now belongs to taken, so child is empty and awaiting it is an error, logged as
    // "already started or awaited".
    co_await std::move(child);
    trace.push_back("never");
}

Routine AwaitsOwnHandle(RoutineHandle& self, Trace& trace) {
    // StartRoutine runs the body before it returns, so self is still unassigned when this line is
    // first reached. Waiting a frame lets the caller store the handle.
    co_await NextFrame();
    co_await self;
    trace.push_back("never");
}

// Each value picks one bad wait, which ends the routine with an error instead of leaving it
// waiting: a NaN duration, an empty condition, a null operation.
Routine WaitsBadly(int which) {
    if (which == 0)
        co_await Seconds(std::numeric_limits<float>::quiet_NaN());
    if (which == 1)
        co_await WaitUntil(nullptr);
    if (which == 2)
        co_await std::shared_ptr<ManualOperation>();
}

// Fine when awaited, throws when the world checks it on a later frame.
Routine ConditionThrows() {
    co_await WaitUntil([calls = 0]() mutable -> bool {
        if (++calls > 1)
            throw std::runtime_error("condition failed");
        return false;
    });
}

TEST_F(Routines, EscapingExceptionIsLoggedAndStopsOnlyThatRoutine) {
    Log::Capture capture;
    Host& host = MakeHost();
    RoutineHandle survivor = StartRoutine(host, EveryFrame(world, trace, 1000));
    RoutineHandle self;
    std::vector<RoutineHandle> failing;
    failing.push_back(StartRoutine(host, AwaitsUncaught(trace)));
    failing.push_back(StartRoutine(host, Throws(2)));
    failing.push_back(StartRoutine(host, AwaitsAMovedFromRoutine(trace)));
    self = StartRoutine(host, AwaitsOwnHandle(self, trace));
    failing.push_back(self);
    for (int which = 0; which < 3; ++which)
        failing.push_back(StartRoutine(host, WaitsBadly(which)));
    failing.push_back(StartRoutine(host, ConditionThrows()));
    // Three frames are enough for the slowest, Throws(2), which fails in frame 2. No failure may
    // come out of Step.
    EXPECT_NO_THROW(Steps(3));

    for (auto& h : failing)
        EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(survivor.IsRunning());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "never"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "outer gone"), 1);
    const auto errors = capture.Messages(LogLevel::Error);
    // Eight routines fail, and each must leave one error: none unreported, none reported twice.
    ASSERT_EQ(errors.size(), failing.size()) << ::testing::PrintToString(errors);
    for (const char* fragment :
         {"Routine on 'Host' stopped by an exception: child failed", "already started or awaited",
          "its own handle", "NaN", "empty condition", "null operation", "condition failed"})
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, fragment)) << fragment;
}

// ---- stopping

Routine Forever(Trace& trace, const char* name) {
    Guard g(trace, name);
    for (;;) {
        co_await NextFrame();
        trace.push_back(name);
    }
}

struct StopCase {
    const char* name;
    std::function<void(World&, Host& host)> action;
    bool stops;
    // The default fits a routine stopped at once: no further "r", just its guard. Deferred cases
    // list an "r" first, as the routine runs once more before its object goes.
    Trace nextFrame = {"r gone"}; // when it stops
};

class RoutineStop : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStop, StopsWithItsOwnersObjectButNotWithTheComponentAlone) {
    const StopCase& c = GetParam();
    GameObject& parent = world.CreateObject("Parent");
    Host& host = MakeHost("Host", &parent);
    RoutineHandle h = StartRoutine(host, Forever(trace, "r"));
    Steps(1);
    trace.clear();
    c.action(world, host);
    if (c.stops) {
        // Stopped at once (or, when deferred, with the destruction at the end of the frame):
        // its locals are gone and it never runs again.
        Steps(1);
        EXPECT_EQ(trace, c.nextFrame);
        EXPECT_FALSE(h.IsRunning());
        // Two more frames show that a stopped routine stays stopped, even on an object that is
        // active again.
        Steps(2);
        EXPECT_EQ(trace, c.nextFrame);
    } else {
        Steps(2);
        EXPECT_EQ(trace, (Trace{"r", "r"}));
        EXPECT_TRUE(h.IsRunning());
    }
}

// Disabling a component leaves its routines running, unlike deactivating the object or its parent.
// Routines belong to the component they were started on, so StopAllRoutines on a second Host of
// the same object leaves this one alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStop,
    ::testing::Values(
        StopCase{"DeactivatedObject", [](World&, Host& h) { h.GetGameObject().SetActive(false); }, true},
        StopCase{"DeactivatedParent", [](World&, Host& h) { h.GetGameObject().Parent()->SetActive(false); },
                 true},
        StopCase{"DeactivatedAndReactivated",
                 [](World&, Host& h) {
                     h.GetGameObject().SetActive(false);
                     h.GetGameObject().SetActive(true);
                 },
                 true},
        StopCase{"DestroyedObject", [](World& w, Host& h) { w.Destroy(&h.GetGameObject()); }, true,
                 Trace{"r", "r gone"}}, // destruction waits for the end of the next frame
        StopCase{"DestroyedParentInAFrame",
                 [](World&, Host& h) {
                     // Called in Update, before routines resume, so the routine still runs in this
                     // frame and goes at its end, when the parent takes its child with it.
                     h.onUpdate = [](Host& self) { self.GetWorld().Destroy(self.GetGameObject().Parent()); };
                 },
                 true, Trace{"r", "r gone"}}, // runs once more in that frame
        StopCase{"DestroyedComponent", [](World& w, Host& h) { w.Destroy(&h); }, true, Trace{"r", "r gone"}},
        StopCase{"StopAllRoutines", [](World&, Host& h) { StopAllRoutines(h); }, true},
        StopCase{"DisabledComponent", [](World&, Host& h) { h.SetEnabled(false); }, false},
        StopCase{"StopAllOnAnotherComponent",
                 [](World&, Host& h) { StopAllRoutines(h.GetGameObject().AddComponent<Host>()); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, HandleStopsOneRoutineAndAwaitersOfItGoOn) {
    Host& host = MakeHost();
    RoutineHandle a = StartRoutine(host, Forever(trace, "a"));
    RoutineHandle b = StartRoutine(host, Forever(trace, "b"));
    auto awaiter = [](RoutineHandle target, World& w, Trace& t) -> Routine {
        co_await target;
        t.push_back("awaiter@" + std::to_string(FrameOf(w)));
    };
    StartRoutine(host, awaiter(a, world, trace));
    Steps(1);
    // From outside the routine a stop takes effect before the call returns, so "a gone" comes
    // ahead of frame 2's entries. The awaiter takes a stop as an end and goes on in that frame.
    StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    StopRoutine(a); // twice is harmless
    Steps(1);
    EXPECT_EQ(trace, (Trace{"a", "b", "a gone", "b", "awaiter@2"}));
    RoutineHandle empty;
    EXPECT_FALSE(empty.IsRunning());
    StopRoutine(empty);
}

Routine StartsAndAwaitsAnother(Host& host, World& world, Trace& trace) {
    // Starting the child, unlike awaiting it directly as Parent does, makes it a separate run with
    // its own place in the frame's order. It has already reached its first wait when the handle is
    // returned.
    RoutineHandle child = StartRoutine(host, Child(world, trace, 2));
    co_await child;
    trace.push_back("after child@" + std::to_string(FrameOf(world)));
}

TEST_F(Routines, RoutineCanStartAnotherAndAwaitItsEnd) {
    Host& host = MakeHost();
    StartRoutine(host, StartsAndAwaitsAnother(host, world, trace));
    Steps(3);
    // The child runs as a routine of its own, after its starter in each frame: the starter sees
    // its end on the next frame.
    EXPECT_EQ(trace, (Trace{"child ends@2", "child gone", "after child@3"}));
}

Routine StopsItself(RoutineHandle& self, Trace& trace) {
    Guard g(trace, "self");
    co_await NextFrame();
    // A body cannot be destroyed while it is executing, so the stop is held until the next
    // co_await, where its locals go.
    StopRoutine(self);
    trace.push_back("runs to its next wait");
    co_await NextFrame();
    trace.push_back("never");
}

Routine StopsAllOfItsOwner(Host& host, Trace& trace) {
    Guard g(trace, "stopper");
    co_await NextFrame();
    StopAllRoutines(host);
    co_await NextFrame();
    trace.push_back("never");
}

TEST_F(Routines, StopFromInsideTakesEffectAtTheNextWait) {
    Host& host = MakeHost();
    RoutineHandle self;
    self = StartRoutine(host, StopsItself(self, trace));
    Steps(3);
    EXPECT_EQ(trace, (Trace{"runs to its next wait", "self gone"}));

    trace.clear();
    StartRoutine(host, Forever(trace, "other"));
    StartRoutine(host, StopsAllOfItsOwner(host, trace));
    Steps(3);
    // "other" was started first, so it writes its entry in frame 1 before the stopper runs. It is
    // suspended and goes at once; the stopper itself goes at its next wait.
    EXPECT_EQ(trace, (Trace{"other", "other gone", "stopper gone"}));
    EXPECT_EQ(Running(), 0u);
}

Routine Nest(Trace& trace, int depth) {
    Guard g(trace, "level " + std::to_string(depth));
    // Depth 0 waits forever, which keeps the whole chain suspended. Nest at depth 2 makes three
    // bodies, levels 2, 1 and 0.
    if (depth == 0)
        for (;;)
            co_await NextFrame();
    co_await Nest(trace, depth - 1);
}

TEST_F(Routines, StoppingANestedRunDestroysTheInnermostBodyFirst) {
    Host& host = MakeHost();
    RoutineHandle h = StartRoutine(host, Nest(trace, 2));
    Steps(2);
    // An inner body may hold references to locals of the one awaiting it, so the innermost has to
    // go first.
    h.Stop();
    EXPECT_EQ(trace, (Trace{"level 0 gone", "level 1 gone", "level 2 gone"}));
}

Routine DestroysItsOwner(Host& host, bool immediately, Trace& trace) {
    Guard g(trace, "killer");
    co_await NextFrame();
    World& world = host.GetWorld();
    if (immediately)
        world.DestroyImmediate(&host.GetGameObject()); // `host` is gone from here on
    else
        world.Destroy(&host.GetGameObject());
    // Reached on both paths: the coroutine's frame has to stay valid until its next wait, even
    // when its owner is already gone.
    trace.push_back("after destroy");
    co_await NextFrame();
    trace.push_back("never");
}

TEST_F(Routines, RoutineThatDestroysItsOwnerEndsSafely) {
    for (bool immediately : {true, false}) {
        SCOPED_TRACE(immediately ? "immediately" : "deferred");
        trace.clear();
        Host& host = MakeHost("Doomed");
        Handle<Component> alive(&host);
        RoutineHandle h = StartRoutine(host, DestroysItsOwner(host, immediately, trace));
        Steps(1);
        EXPECT_FALSE(alive);
        EXPECT_FALSE(h.IsRunning());
        // Both paths give the same trace for different reasons: after an immediate destruction the
        // routine goes at its next wait, after a deferred one with its owner at the end of the
        // frame.
        EXPECT_EQ(trace, (Trace{"after destroy", "killer gone"}));
        Steps(2);
        EXPECT_EQ(trace.size(), 2u);
    }
}

TEST_F(Routines, StartIsRefusedOnAnInactiveObject) {
    Log::Capture capture;
    Host& host = MakeHost();
    host.GetGameObject().SetActive(false);
    RoutineHandle h = StartRoutine(host, Forever(trace, "r"));
    EXPECT_FALSE(h.IsRunning());
    // Had the body begun, its Guard would have left "r gone" here.
    EXPECT_TRUE(trace.empty()); // the body was dropped before it began
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine not started: 'Host' is inactive"));
    // An empty Routine is a misuse by the caller and throws, while an inactive owner is logged and
    // gives back a handle that is not running. The host is still inactive here, so the empty case
    // takes precedence.
    EXPECT_THROW(StartRoutine(host, Routine()), std::invalid_argument);
}

// A routine's locals may use its owner while they are destroyed: routines stop before it goes.
class UsesOwnerWhenStopped : public Component {
public:
    explicit UsesOwnerWhenStopped(Trace& trace) : _trace(trace) {}
    void Begin() { StartRoutine(*this, Run()); }

private:
    Routine Run() {
        struct Tell {
            UsesOwnerWhenStopped* owner;
            explicit Tell(UsesOwnerWhenStopped* o) : owner(o) {}
            // Reads the component and its object from a destructor, which is valid just as long as
            // both still exist when the routine is stopped.
            ~Tell() { owner->_trace.push_back("stopped on " + owner->GetGameObject().Name()); }
        } tell(this);
        for (;;)
            co_await Seconds(1);
    }
    Trace& _trace;
};

TEST_F(Routines, WorldShutDownStopsRoutinesWhileTheirOwnersStillExist) {
    Trace shutdown;
    {
        World inner;
        inner.CreateObject("Owner").AddComponent<UsesOwnerWhenStopped>(shutdown).Begin();
        // One step of 0.1 s is far short of the 1 s wait, so the routine is still suspended when
        // the world goes.
        inner.Step(FRAME);
    }
    EXPECT_EQ(shutdown, Trace{"stopped on Owner"});
}

// ---- long chains: each awaited routine ends at once, so the run never grows the C++ stack

Routine EndsAtOnce(long& counter) {
    ++counter;
    co_return;
}

Routine ManyInARow(long& counter, long count) {
    for (long i = 0; i < count; ++i)
        co_await EndsAtOnce(counter);
}

Routine DeepChain(long& counter, long depth) {
    // Depth 100000 nests that many awaits, and they end one after another once the innermost
    // returns. The count is depth + 1, as depth 0 counts too.
    ++counter;
    if (depth > 0)
        co_await DeepChain(counter, depth - 1);
}

// If each await resumed its routine through a nested call, either chain would use up the stack.
// Both finish inside StartRoutine, so no step is needed.
TEST_F(Routines, LongChainsOfAtOnceEndingRoutinesDoNotGrowTheStack) {
    Host& host = MakeHost();
    long counter = 0;
    StartRoutine(host, ManyInARow(counter, 300000));
    EXPECT_EQ(counter, 300000);
    counter = 0;
    StartRoutine(host, DeepChain(counter, 100000));
    EXPECT_EQ(counter, 100001);
    EXPECT_EQ(Running(), 0u);
}

} // namespace
} // namespace engine
