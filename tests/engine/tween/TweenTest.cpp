// Value tweens: ease curves, timing on a fixed frame step, delay, loops, relative and from values,
// control (pause, restart, complete, kill), dead targets and callbacks that kill tweens.
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

constexpr float TWEEN_FRAME = 0.125f; // exact in binary, so frame counts land on round times

// Tweens a plain float through a getter and a setter, counting setter calls.
struct Value {
    float v = 0;
    int writes = 0;
    // The lambdas hold a raw this, so the Value must outlive the tween's last step. A null target
    // ties the tween to no object; passing one lets the tween end when that object dies.
    std::shared_ptr<ValueTween<float>> To(float end, float duration, Trackable* target = nullptr) {
        return tween::To<float>(
            target, [this] { return v; },
            [this](float x) {
                v = x;
                ++writes;
            },
            end, duration);
    }
};

void StepFor(World& world, double seconds) {
    // Each caller passes a multiple of TWEEN_FRAME, so a run is a whole number of frames: 0.25 is
    // two.
    world.StepSeconds(static_cast<float>(seconds), TWEEN_FRAME);
}

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// A component whose value a tween writes; the test checks the setter never runs once it is gone.
class Glow : public Component {
public:
    float alpha = 0;
};

} // namespace

TEST(TweenEaseTest, CurvesHitTheirKnownValues) {
    struct Case {
        Ease ease;
        double quarter, half;
    };
    // The sine and cosine of 45 degrees, which the sine curves reach halfway: InSine gives 1 -
    // s45, OutSine s45.
    const double s45 = std::sqrt(0.5);
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25, 0.5},
        {Ease::InSine, 1 - std::cos(3.14159265358979 / 8), 1 - s45},
        {Ease::OutSine, std::sin(3.14159265358979 / 8), s45},
        {Ease::InOutSine, 0.5 * (1 - s45), 0.5},
        {Ease::InQuad, 0.0625, 0.25},
        {Ease::OutQuad, 0.4375, 0.75},
        {Ease::InOutQuad, 0.125, 0.5},
        {Ease::InCubic, 0.015625, 0.125},
        {Ease::OutCubic, 0.578125, 0.875},
        {Ease::InOutCubic, 0.0625, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_DOUBLE_EQ(ApplyEase(c.ease, 0), 0);
        EXPECT_NEAR(ApplyEase(c.ease, 1), 1, 1e-12);
        EXPECT_NEAR(ApplyEase(c.ease, 0.25), c.quarter, 1e-9);
        EXPECT_NEAR(ApplyEase(c.ease, 0.5), c.half, 1e-9);
        EXPECT_DOUBLE_EQ(ApplyEase(c.ease, 2), ApplyEase(c.ease, 1)) << "progress is clamped";
    }
}

TEST(TweenEaseTest, BackCurvesOvershootAndReturn) {
    double maxOut = 0, minIn = 0;
    for (int i = 0; i <= 100; ++i) {
        // Both curves start at 0 and end at 1, so the overshoot shows only between the ends; 101
        // samples with a running maximum and minimum find it.
        maxOut = std::max(maxOut, ApplyEase(Ease::OutBack, i / 100.0));
        minIn = std::min(minIn, ApplyEase(Ease::InBack, i / 100.0));
    }
    EXPECT_GT(maxOut, 1.05);
    EXPECT_LT(minIn, -0.05);
    EXPECT_NEAR(ApplyEase(Ease::OutBack, 1), 1, 1e-9);
    EXPECT_NEAR(ApplyEase(Ease::InOutBack, 0.5), 0.5, 1e-9);
}

TEST(TweenTest, ValuesFollowTheEaseOnAFixedFrameStep) {
    struct Case {
        Ease ease;
        std::vector<float> expected; // at 0.25 s, 0.5 s, 0.75 s, 1 s of a 0 -> 8 tween lasting 1 s
    };
    // Each value is 8 times the eased progress: OutQuad at a quarter is 0.4375, so 3.5.
    const std::vector<Case> cases = {
        {Ease::Linear, {2, 4, 6, 8}},
        {Ease::OutQuad, {3.5f, 6, 7.5f, 8}},
        {Ease::InCubic, {0.125f, 1, 3.375f, 8}},
        {Ease::InOutCubic, {0.5f, 4, 7.5f, 8}},
        {Ease::InOutSine, {4 * (1 - std::sqrt(0.5f)), 4, 4 * (1 + std::sqrt(0.5f)), 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        World world;
        Value x;
        auto t = x.To(8, 1);
        t->SetEase(c.ease);
        for (float want : c.expected) {
            StepFor(world, 0.25);
            EXPECT_NEAR(x.v, want, 1e-5);
        }
        EXPECT_TRUE(t->IsComplete());
        EXPECT_FALSE(t->IsActive()) << "completed tweens are killed";
    }
}

TEST(TweenTest, DefaultEaseIsOutQuadAndStartValueIsReadWhenTheDelayEnds) {
    World world;
    Value x;
    x.v = 1;
    bool started = false;
    auto t = x.To(5, 1);
    t->SetDelay(0.5f).OnStart([&] { started = true; });
    EXPECT_EQ(t->GetEase(), Ease::OutQuad);
    StepFor(world, 0.25);
    EXPECT_FALSE(started);
    EXPECT_EQ(x.writes, 0) << "nothing is written during the delay";
    x.v = 3; // the start value is read once the delay is over
    StepFor(world, 0.25);
    EXPECT_TRUE(started);
    // The frame that ends the delay starts the tween at progress 0, so it writes the 3 just read.
    EXPECT_FLOAT_EQ(x.v, 3);
    StepFor(world, 0.5);
    // The end value 5 is absolute, so the way from 3 is 2 long; half the duration under OutQuad
    // covers 0.75 of it, giving 4.5.
    EXPECT_FLOAT_EQ(x.v, 3 + 2 * 0.75f);
    StepFor(world, 0.5);
    EXPECT_FLOAT_EQ(x.v, 5);
    EXPECT_TRUE(t->IsComplete());
}

TEST(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<std::pair<double, float>> samples; // (time, value) of a linear 0 -> 10 over 1 s
        bool completes;
    };
    // Which way a yoyo loop runs follows from its number, counted from 0: 10.25 lies in loop 10,
    // forwards, giving 2.5, and 11.25 in loop 11, backwards, giving 7.5. An even count of loops
    // therefore ends on the start value, an odd one on the end value.
    const std::vector<Case> cases = {
        {"restart x3", 3, LoopType::Restart, {{0.5, 5}, {1.25, 2.5}, {2.75, 7.5}, {3, 10}}, true},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.5, 5}, {1.25, 7.5}, {1.75, 2.5}, {2, 0}}, true},
        {"yoyo x3", 3, LoopType::Yoyo, {{1.5, 5}, {2.5, 5}, {3, 10}}, true},
        {"endless yoyo", -1, LoopType::Yoyo, {{1.5, 5}, {10.25, 2.5}, {11.25, 7.5}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Value x;
        int completions = 0;
        auto t = x.To(10, 1);
        t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        double now = 0;
        for (auto [time, want] : c.samples) {
            StepFor(world, time - now);
            now = time;
            EXPECT_NEAR(x.v, want, 1e-4) << "at " << time;
        }
        // OnComplete belongs to the whole run, not to each loop: three loops give one call.
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(t->IsActive(), !c.completes);
    }
}

TEST(TweenTest, RelativeAndFromValues) {
    World world;
    Value a, b, c;
    a.v = 2;
    a.To(3, 1)->SetRelative().SetEase(Ease::Linear);
    b.v = 2;
    b.To(10, 1)->From(); // jumps to 10 now, plays back to 2
    EXPECT_FLOAT_EQ(b.v, 10);
    c.v = 2;
    // An explicit from value replaces the current 2, and the tween goes on to the given end: -4 to
    // 4, so 0 at half time. Both forms of From write at the call, before any step.
    c.To(4, 1)->From(-4.0f).SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(c.v, -4);
    StepFor(world, 0.5);
    EXPECT_FLOAT_EQ(a.v, 3.5f);
    EXPECT_FLOAT_EQ(b.v, 10 - 8 * 0.75f);
    EXPECT_FLOAT_EQ(c.v, 0);
    StepFor(world, 0.5);
    EXPECT_FLOAT_EQ(a.v, 5);
    EXPECT_FLOAT_EQ(b.v, 2);
    EXPECT_FLOAT_EQ(c.v, 4);
}

TEST(TweenTest, TransformShortcutsMoveRotateAndScaleTheObject) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.SetPosition({10, 0, 0});
    GameObject& obj = world.CreateObject("obj", &parent);
    // Under the parent at x 10 this is world (11, 1, 0). Move works in world space, so halfway to
    // (12, 3, 0) is (11.5, 2, 0).
    obj.SetLocalPosition({1, 1, 0});
    Move(obj, {12, 3, 0}, 1)->SetEase(Ease::Linear);
    Rotate(obj, 180, 1)->SetRelative().SetEase(Ease::Linear);
    Scale(obj, 2.0f, 1)->SetEase(Ease::Linear);
    GameObject& other = world.CreateObject("other");
    other.SetPosition({0, 5, 0});
    MoveX(other, 4, 1)->SetEase(Ease::Linear);
    // The delay holds the parent still until the child's world-space checks are over; moving it
    // earlier could pull the child along and disturb them.
    LocalMove(parent, {10, 2, 0}, 1)->SetEase(Ease::Linear).SetDelay(1);
    StepFor(world, 0.5);
    ExpectNear(obj.Position(), {11.5f, 2, 0});
    EXPECT_FLOAT_EQ(obj.Rotation(), 90);
    ExpectNear(obj.LocalScale(), {1.5f, 1.5f, 1.5f});
    other.SetPosition({other.Position().x, 7, 0}); // MoveX leaves y to others
    StepFor(world, 0.5);
    ExpectNear(obj.Position(), {12, 3, 0});
    EXPECT_FLOAT_EQ(obj.Rotation(), 180);
    ExpectNear(other.Position(), {4, 7, 0});
    StepFor(world, 0.5);
    ExpectNear(parent.LocalPosition(), {10, 1, 0});
}

TEST(TweenTest, ZeroDurationCompletesAtTheFirstFrame) {
    World world;
    Value x;
    x.v = 1;
    bool completed = false;
    auto t = x.To(1, 0);
    t->SetEase(Ease::InOutCubic).OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed) << "callbacks can still be attached after creation";
    world.Step(TWEEN_FRAME);
    EXPECT_TRUE(completed);
    // Start and end are both 1, so only a broken progress value, such as 0 / 0, could move x; the
    // comparison fails on NaN.
    EXPECT_FLOAT_EQ(x.v, 1);
}

TEST(TweenTest, PausePlayAndRestart) {
    World world;
    Value x;
    auto t = x.To(10, 1);
    t->SetEase(Ease::Linear).SetAutoKill(false);
    int starts = 0;
    t->OnStart([&] { ++starts; });
    StepFor(world, 0.25);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    StepFor(world, 1);
    EXPECT_FLOAT_EQ(x.v, 2.5f);
    t->Play();
    // The paused second does not count: progress resumes at 0.25, and the remaining 0.75 s fit in
    // this run, which stops at 10.
    StepFor(world, 1);
    EXPECT_FLOAT_EQ(x.v, 10);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive()) << "kept alive without auto-kill";
    t->Restart();
    EXPECT_FLOAT_EQ(x.v, 0) << "restart shows the start value at once";
    StepFor(world, 0.5);
    EXPECT_FLOAT_EQ(x.v, 5);
    // The first start and the restart each call OnStart; resuming from a pause does not.
    EXPECT_EQ(starts, 2);
}

TEST(TweenTest, KillWithAndWithoutCompleting) {
    World world;
    Value a, b, c;
    std::vector<std::string> log;
    auto ta = a.To(10, 1);
    ta->OnComplete([&] { log.push_back("a complete"); }).OnKill([&] { log.push_back("a kill"); });
    auto tb = b.To(10, 1);
    tb->SetLoops(-1).OnComplete([&] { log.push_back("b complete"); }).OnKill([&] {
        log.push_back("b kill");
    });
    auto tc = c.To(10, 1);
    tc->SetDelay(5).OnComplete([&] { log.push_back("c complete"); });
    StepFor(world, 0.5);
    ta->Kill();
    EXPECT_FLOAT_EQ(a.v, 7.5f) << "a plain kill leaves the value where it is";
    tb->Kill(true);
    EXPECT_FLOAT_EQ(b.v, 10) << "an endless tween completes at the end of its loop";
    tc->Complete();
    EXPECT_FLOAT_EQ(c.v, 10) << "completing during the delay jumps to the end";
    // A plain kill calls OnKill alone; a completing kill calls OnComplete first and then OnKill.
    // The third tween registers no OnKill, though completing ended it as well.
    EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill", "c complete"}));
    for (auto* t : {ta.get(), tb.get(), tc.get()})
        EXPECT_FALSE(t->IsActive());
    ta->Kill(); // killing again is harmless
    StepFor(world, 1);
    EXPECT_FLOAT_EQ(a.v, 7.5f);
    EXPECT_EQ(log.size(), 4u);
}

TEST(TweenTest, TargetDyingEndsTheTweenWithoutTouchingIt) {
    World world;
    GameObject& obj = world.CreateObject("glow");
    Glow& glow = obj.AddComponent<Glow>();
    int writes = 0, callbacks = 0;
    auto fadeOf = [&](float end) {
        // The lambdas refer to glow directly, and that reference dangles after the object is
        // destroyed, so nothing may call them once the target is dead.
        auto t = To<float>(
            &glow, [&glow] { return glow.alpha; },
            [&glow, &writes](float a) {
                glow.alpha = a;
                ++writes;
            },
            end, 1);
        t->OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
        return t;
    };
    auto fade = fadeOf(1);     // left to the world to notice
    auto finished = fadeOf(1); // completed by hand after the target died
    auto move = Move(obj, {5, 0, 0}, 1);
    auto seq = Sequence::Create();
    // At 0.25 s the Scale still waits behind the interval, yet its target already counts for the
    // sequence.
    seq->AppendInterval(0.5f).Append(Scale(obj, 2.0f, 1)).AppendCallback([&] { ++callbacks; });
    StepFor(world, 0.25);
    const int writesBefore = writes;
    // OnUpdate has been counting during the two frames so far, hence the reset: from here on any
    // call is one made after the death.
    callbacks = 0;
    world.DestroyImmediate(&obj);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(seq->IsActive()) << "a sequence dies with the target of a tween inside it";
    // Kill(true) would normally write the end value and call OnComplete and OnKill; with the
    // target dead it does none of these.
    finished->Kill(true);
    StepFor(world, 2); // would write into freed memory if the setters ran (caught by the sanitizer build)
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(world.GetSystem<TweenManager>().ActiveCount(), 0u);
}

TEST(TweenTest, TargetDestroyedDuringAFrameStopsAtThatFrame) {
    World world;
    GameObject& obj = world.CreateObject("token");
    auto move = Move(obj, {8, 0, 0}, 1);
    move->SetEase(Ease::Linear);
    bool destroyed = false;
    // Another tween's callback destroys the object in the middle of the tween pass.
    Value timer;
    // The timer ends in the fourth of eight frames, so four more passes run with the object gone.
    timer.To(1, 0.5f)->OnComplete([&] {
        world.DestroyImmediate(&obj);
        destroyed = true;
    });
    StepFor(world, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(move->IsActive());
}

TEST(TweenTest, CallbacksMayKillTweensSafely) {
    World world;
    Value a, b, c, d, e;
    // Tweens are updated in order of creation, which the expected counts depend on: a comes before
    // b, and d before e.
    auto ta = a.To(10, 0.25f);
    auto tb = b.To(10, 1);
    auto tc = c.To(10, 1);
    auto td = d.To(10, 1);
    auto te = e.To(10, 1);
    // a completes in the pass in which b would move for the second time: b must not move.
    ta->OnComplete([&] {
        tb->Kill();
        EXPECT_EQ(KillTweensOf(&world.CreateObject("nobody")), 0);
    });
    tc->OnUpdate([&] { tc->Kill(); });                            // kills itself from its own update
    td->OnStart([&] { td->Kill(); }).OnKill([&] { te->Kill(); }); // and kills a later one from OnKill
    StepFor(world, 0.25);
    EXPECT_FLOAT_EQ(a.v, 10);
    EXPECT_EQ(b.writes, 1) << "b moved in the first frame only";
    EXPECT_EQ(c.writes, 1);
    EXPECT_EQ(d.writes, 0) << "killed in its start callback, before any write";
    EXPECT_EQ(e.writes, 0) << "killed earlier in the same pass";
    for (auto* t : {tb.get(), tc.get(), td.get(), te.get()})
        EXPECT_FALSE(t->IsActive());
    const float bAt = b.v;
    StepFor(world, 1);
    EXPECT_FLOAT_EQ(b.v, bAt);
}

TEST(TweenTest, TweensCreatedInACallbackStartNextFrame) {
    World world;
    Value a, b;
    a.To(1, 0.25f)->OnComplete([&] { b.To(10, 1)->SetEase(Ease::Linear); });
    StepFor(world, 0.25);
    EXPECT_EQ(b.writes, 0);
    StepFor(world, 0.5);
    // The new tween gets its first frame after the one that created it: four frames of 0.125 s
    // give 5. Counting the creating frame too would give 6.25.
    EXPECT_FLOAT_EQ(b.v, 5);
}

TEST(TweenTest, KillTweensOfCountsAndCompletes) {
    World world;
    GameObject& obj = world.CreateObject("icon");
    GameObject& other = world.CreateObject("other");
    Move(obj, {1, 0, 0}, 1);
    Scale(obj, 2.0f, 1);
    auto otherMove = Move(other, {1, 0, 0}, 1);
    auto seq = Sequence::Create();
    seq->AppendInterval(1).Append(Rotate(obj, 90, 1));
    EXPECT_TRUE(world.GetSystem<TweenManager>().IsTweening(&obj));
    // No step has run, so completing alone brings each value to its end, even the rotation still
    // waiting behind a 1 s interval. Move, Scale and the sequence make 3.
    EXPECT_EQ(KillTweensOf(&obj, true), 3) << "the sequence that turns it counts once";
    ExpectNear(obj.Position(), {1, 0, 0});
    ExpectNear(obj.LocalScale(), {2, 2, 2});
    EXPECT_FLOAT_EQ(obj.Rotation(), 90);
    EXPECT_FALSE(world.GetSystem<TweenManager>().IsTweening(&obj));
    EXPECT_EQ(KillTweensOf(&obj), 0);
    EXPECT_TRUE(otherMove->IsActive());
    EXPECT_EQ(KillTweensOf(nullptr), 0);
}

TEST(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    World world;
    world.SetTimeScale(0);
    Value scaled, unscaled;
    scaled.To(10, 1)->SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow unscaled time, so half a second moves it to 5 while
    // the scale of 0 holds the other still.
    unscaled.To(10, 1)->SetEase(Ease::Linear).SetUpdate(true);
    StepFor(world, 0.5);
    EXPECT_FLOAT_EQ(scaled.v, 0);
    EXPECT_FLOAT_EQ(unscaled.v, 5);
    world.SetTimeScale(2);
    StepFor(world, 0.25);
    // At scale 2 a quarter second counts as half, the first progress this tween makes.
    EXPECT_FLOAT_EQ(scaled.v, 5);
}

TEST(TweenTest, HandlesOutliveTheWorld) {
    std::shared_ptr<Tween> kept;
    Value x;
    int callbacks = 0;
    {
        World world;
        kept = x.To(10, 1);
        kept->OnKill([&] { ++callbacks; });
        StepFor(world, 0.25);
    }
    EXPECT_FALSE(kept->IsActive());
    // Called with the world gone, neither may reach for the destroyed manager, and Kill must not
    // call OnKill.
    kept->Kill();
    kept->Restart();
    EXPECT_EQ(callbacks, 0) << "a world shutting down drops its tweens silently";
}

TEST(TweenTest, BadInputIsRefused) {
    // This check has to stay above the World: creating a tween needs a running world, and here
    // there is none yet.
    EXPECT_THROW(Value{}.To(1, 1), std::logic_error) << "no world is running";
    World world;
    Value x;
    EXPECT_THROW(x.To(1, -1), std::invalid_argument);
    // A missing getter is refused at creation, before the tween could need it to read a start
    // value.
    EXPECT_THROW(To<float>(
                     nullptr, nullptr, [](float) {}, 1.0f, 1),
                 std::invalid_argument);
    auto t = x.To(1, 1);
    // Zero loops would mean no run at all; -1 stands for endless, and counts from 1 up are finite.
    EXPECT_THROW(t->SetLoops(0), std::invalid_argument);
    EXPECT_THROW(t->SetDelay(-1), std::invalid_argument);
    world.Step(TWEEN_FRAME);
    EXPECT_THROW(t->SetDelay(1), std::logic_error) << "too late once started";
    auto inner = x.To(2, 1);
    auto seq = Sequence::Create();
    seq->Append(inner);
    // Killing or pausing one part on its own would leave the sequence's timeline out of step; both
    // must go through the sequence.
    EXPECT_THROW(inner->Kill(), std::logic_error) << "its sequence controls it";
    EXPECT_THROW(inner->Pause(), std::logic_error);
}
