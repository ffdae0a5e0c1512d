// Sequences: placing (append, join, insert, intervals), callback order and times, loops, easing of
// the whole timeline, kill with and without completing, dead targets and kills from callbacks.
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::tween;

namespace {

// Eighths add up without rounding in binary, which is what lets the callback times below be
// compared with exact equality.
constexpr float SEQUENCE_FRAME = 0.125f;

// Drives a plain float with a linear tween and counts the setter calls. The lambdas hold a raw
// this, so a Value must stay alive and unmoved while its tween can still run. The null target ties
// the tween to no object.
struct Value {
    float v = 0;
    int writes = 0;
    std::shared_ptr<ValueTween<float>> To(float end, float duration) {
        auto t = tween::To<float>(
            nullptr, [this] { return v; },
            [this](float x) {
                v = x;
                ++writes;
            },
            end, duration);
        t->SetEase(Ease::Linear);
        return t;
    }
};

// Steps the world to an absolute time since the world started.
void RunTo(World& world, double time) {
    // Whole frames only: the loop stops at the first frame on or after the wanted time, and the
    // small margin keeps a tiny rounding shortfall from adding one more. A time already passed
    // returns at once.
    while (world.GetClock().time + 1e-6 < time)
        world.Step(SEQUENCE_FRAME);
}

// Records each event with the world time at which it happened.
struct CallbackLog {
    // The functions made by Mark keep a pointer to this log, so it has to outlive any sequence
    // that may still call them. The time stored is the world clock's, not the position on the
    // timeline.
    World& world;
    std::vector<std::string> events;
    std::vector<double> times;
    std::function<void()> Mark(std::string name) {
        return [this, name] {
            events.push_back(name);
            times.push_back(world.GetClock().time);
        };
    }
};

} // namespace

TEST(TweenSequenceTest, AppendJoinInsertAndIntervalsPlaceTweens) {
    World world;
    Value a, b, c, d;
    auto seq = Sequence::Create();
    // The closing PrependInterval moves what is already placed: a runs over [0.5, 1.5], b over
    // [0.5, 1], d over [0.75, 1.25] and c over [2, 3], which gives the length of 3.
    seq->Append(a.To(1, 1))           // [0, 1]
        .Join(b.To(1, 0.5f))          // [0, 0.5]
        .AppendInterval(0.5f)         // end at 1.5
        .Append(c.To(1, 1))           // [1.5, 2.5]
        .Insert(0.25f, d.To(1, 0.5f)) // [0.25, 0.75]
        .PrependInterval(0.5f);       // everything 0.5 later
    EXPECT_FLOAT_EQ(seq->Duration(), 3);
    EXPECT_EQ(seq->GetEase(), Ease::Linear) << "a sequence's own timeline is linear by default";
    struct Sample {
        double time;
        float a, b, c, d;
    };
    const std::vector<Sample> samples = {
        {0.25, 0, 0, 0, 0}, {0.75, 0.25f, 0.5f, 0, 0}, {1.0, 0.5f, 1, 0, 0.5f},
        {1.75, 1, 1, 0, 1}, {2.5, 1, 1, 0.5f, 1},      {3.0, 1, 1, 1, 1},
    };
    for (const auto& s : samples) {
        RunTo(world, s.time);
        SCOPED_TRACE(s.time);
        EXPECT_FLOAT_EQ(a.v, s.a);
        EXPECT_FLOAT_EQ(b.v, s.b);
        EXPECT_FLOAT_EQ(c.v, s.c);
        EXPECT_FLOAT_EQ(d.v, s.d);
        // A value of 0 alone would not prove this, because a tween writing its start value also
        // leaves 0; the count of setter calls does.
        if (s.time < 0.5) {
            EXPECT_EQ(a.writes + b.writes + d.writes, 0) << "nothing written before its start";
        }
        if (s.time < 2) {
            EXPECT_EQ(c.writes, 0);
        }
    }
    EXPECT_FALSE(seq->IsActive());
}

TEST(TweenSequenceTest, CallbacksFireInTimeOrderAtTheirTimes) {
    // Five seconds in one step pass the whole one-second timeline, so the sequence has to visit
    // its items by time itself rather than rely on frame boundaries to sort them.
    for (const bool oneBigFrame : {false, true}) {
        SCOPED_TRACE(oneBigFrame ? "one frame" : "small frames");
        World world;
        CallbackLog log{world, {}, {}};
        Value x;
        auto inner = x.To(1, 0.5f);
        inner->OnStart(log.Mark("t start")).OnComplete(log.Mark("t done"));
        Value y;
        auto along = y.To(1, 0.75f); // ends between two later-starting items
        along->OnComplete(log.Mark("along done"));
        auto seq = Sequence::Create();
        seq->AppendCallback(log.Mark("a"))
            .AppendInterval(0.5f)
            .AppendCallback(log.Mark("b"))
            .Append(inner)
            .InsertCallback(0.25f, log.Mark("c"))
            .Insert(0, along)
            .AppendCallback(log.Mark("end"));
        seq->OnStart(log.Mark("seq start")).OnComplete(log.Mark("seq done"));
        if (oneBigFrame)
            world.Step(5);
        else
            RunTo(world, 2);
        // Placed times: a at 0, c at 0.25, b and the inner start at 0.5, along's end at 0.75, and
        // the last three at 1. Where times are equal the order of appending decides, and the
        // sequence's own start and completion enclose the rest.
        EXPECT_EQ(log.events, (std::vector<std::string>{"seq start", "a", "c", "b", "t start", "along done",
                                                        "t done", "end", "seq done"}));
        if (!oneBigFrame) {
            // Items placed at 0 are logged at 0.125 because the first step has already advanced
            // the clock when they run.
            EXPECT_EQ(log.times, (std::vector<double>{0.125, 0.125, 0.25, 0.5, 0.5, 0.75, 1.0, 1.0, 1.0}));
        }
    }
}

TEST(TweenSequenceTest, AnEmptyIntervalRunsItsCallbackAtTheFirstFrame) {
    World world;
    int calls = 0;
    auto seq = Sequence::Create();
    seq->AppendInterval(0).AppendCallback([&] { ++calls; });
    world.Step(SEQUENCE_FRAME);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seq->IsComplete());
    world.Step(SEQUENCE_FRAME);
    EXPECT_EQ(calls, 1);
}

TEST(TweenSequenceTest, EndlessLoopRestartsFromTheFirstCallbackAndCanStartPaused) {
    World world;
    std::string text;
    std::vector<std::string> shown;
    auto seq = Sequence::Create();
    for (int i = 0; i < 4; ++i) {
        seq->AppendCallback([&, i] {
            text = std::to_string(i);
            shown.push_back(text);
        });
        // The trailing interval keeps the last text up for its half second; with it one loop lasts
        // 2 s, so text 0 returns at 3.0 after playing from 1.0.
        seq->AppendInterval(0.5f);
    }
    seq->SetLoops(-1);
    seq->Pause();
    RunTo(world, 1);
    EXPECT_EQ(text, "") << "paused from the start";
    seq->Play();
    const std::vector<std::pair<double, std::string>> samples = {{1.125, "0"}, {1.5, "1"}, {2.0, "2"},
                                                                 {2.5, "3"},   {3.0, "0"}, {3.5, "1"}};
    for (const auto& [time, want] : samples) {
        RunTo(world, time);
        EXPECT_EQ(text, want) << "at " << time;
    }
    // Frames longer than a step still show every text, in order, across loop ends.
    shown.clear();
    // In timeline time these steps go from 2.5 to 6.7 and pass the callbacks at 3.0, 3.5 and so on
    // up to 6.5, eight in all. The third step, from 3.9 to 4.6, passes two of them and a loop end.
    for (int i = 0; i < 6; ++i)
        world.Step(0.7f); // 4.2 s, from 2.5 s into the timeline
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "0", "1", "2", "3", "0", "1"}));
    EXPECT_TRUE(seq->IsActive());
}

TEST(TweenSequenceTest, ToTweensReadTheirStartWhenReached) {
    // The coin-panel pulse: four scalings, each a share of T = 2.5 s.
    World world;
    GameObject& icon = world.CreateObject("icon");
    bool pulsing = true;
    auto seq = Sequence::Create();
    for (auto [scale, seconds] : {std::pair{1.1f, 1.0f}, {0.9f, 0.75f}, {1.05f, 0.5f}, {1.0f, 0.25f}}) {
        auto step = Scale(icon, scale, seconds);
        step->SetEase(Ease::Linear);
        seq->Append(step);
    }
    seq->OnComplete([&] { pulsing = false; });
    // Each scaling starts from the value the one before left: at 1.375 the scale is halfway from
    // 1.1 to 0.9, so 1.0. Had all start values been read while building, with the scale at 1, it
    // would be 0.95.
    const std::vector<std::pair<double, float>> samples = {{0.5, 1.05f}, {1.0, 1.1f},   {1.375, 1.0f},
                                                           {1.75, 0.9f}, {2.0, 0.975f}, {2.5, 1.0f}};
    for (auto [time, want] : samples) {
        RunTo(world, time);
        EXPECT_NEAR(icon.LocalScale().x, want, 1e-5) << "at " << time;
    }
    EXPECT_FALSE(pulsing);
}

TEST(TweenSequenceTest, YoyoLoopsAndAnEasedTimeline) {
    World world;
    Value x, y;
    int crossings = 0;
    auto yoyo = Sequence::Create();
    yoyo->Append(x.To(10, 1)).InsertCallback(0.25f, [&] { ++crossings; });
    yoyo->SetLoops(2, LoopType::Yoyo);
    auto eased = Sequence::Create();
    eased->Append(y.To(10, 1));
    eased->SetEase(Ease::OutCubic);
    RunTo(world, 0.5);
    EXPECT_FLOAT_EQ(x.v, 5);
    // OutCubic at half time gives 1 - 0.5^3 = 0.875; the inner tween is linear, so the whole bend
    // comes from the sequence's ease.
    EXPECT_FLOAT_EQ(y.v, 8.75f);
    // The second loop plays backwards, so time 1.25 is position 0.75 and x reads 7.5. The callback
    // at 0.25 is passed at 0.25 and again at 1.75.
    RunTo(world, 1.25);
    EXPECT_FLOAT_EQ(x.v, 7.5f);
    RunTo(world, 2);
    EXPECT_FLOAT_EQ(x.v, 0);
    EXPECT_EQ(crossings, 2) << "a callback fires when the timeline passes it either way";
    EXPECT_TRUE(yoyo->IsComplete());
}

TEST(TweenSequenceTest, RestartLoopsRewindEveryTween) {
    World world;
    Value x, y;
    int starts = 0, snaps = 0;
    auto snap = y.To(1, 0); // a zero-length tween completes again in every loop
    snap->OnComplete([&] { ++snaps; });
    auto seq = Sequence::Create();
    seq->Append(x.To(10, 1)).Append(x.To(20, 1)).InsertCallback(0, [&] { ++starts; }).Insert(1, snap);
    seq->SetLoops(2);
    RunTo(world, 1.5);
    EXPECT_FLOAT_EQ(x.v, 15);
    RunTo(world, 2.5);
    // By then x stands at 20 from the first loop; rewinding restores 0 before the replay, giving 5
    // rather than 15.
    EXPECT_FLOAT_EQ(x.v, 5) << "second loop from the first tween's start value";
    EXPECT_EQ(starts, 2);
    RunTo(world, 4);
    EXPECT_FLOAT_EQ(x.v, 20);
    EXPECT_EQ(snaps, 2);
    EXPECT_TRUE(seq->IsComplete());
}

TEST(TweenSequenceTest, RestartReplaysFromTheStart) {
    World world;
    Value x;
    int firsts = 0;
    auto seq = Sequence::Create();
    seq->AppendCallback([&] { ++firsts; }).Append(x.To(10, 1));
    // With auto-kill on, the sequence would be killed on completing, before Restart is called.
    seq->SetAutoKill(false);
    RunTo(world, 1.5);
    EXPECT_TRUE(seq->IsComplete());
    seq->Restart();
    EXPECT_FLOAT_EQ(x.v, 0);
    RunTo(world, 2);
    EXPECT_FLOAT_EQ(x.v, 5);
    EXPECT_EQ(firsts, 2);
}

TEST(TweenSequenceTest, NestedSequencesPlayInsideTheirParent) {
    World world;
    CallbackLog log{world, {}, {}};
    Value x;
    auto inner = Sequence::Create();
    inner->AppendCallback(log.Mark("in")).Append(x.To(1, 1));
    inner->OnComplete(log.Mark("inner done"));
    auto outer = Sequence::Create();
    outer->AppendInterval(0.5f).Append(inner).AppendCallback(log.Mark("out"));
    EXPECT_FLOAT_EQ(outer->Duration(), 1.5f);
    RunTo(world, 1);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    RunTo(world, 2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"in", "inner done", "out"}));
    // The inner sequence ends at 0.5 + 1 = 1.5, the moment at which the outer callback is placed;
    // the inner completion is reported first.
    EXPECT_EQ(log.times, (std::vector<double>{0.5, 1.5, 1.5}));
}

TEST(TweenSequenceTest, KillWithoutCompletingSkipsTheCallbackKillCompletingRunsIt) {
    World world;
    // A delayed action: an interval, then a callback.
    bool ran = false;
    auto delayed = Sequence::Create();
    delayed->AppendInterval(1).AppendCallback([&] { ran = true; });
    Value x;
    auto move = x.To(10, 1);
    bool ran2 = false, done = false;
    auto other = Sequence::Create();
    other->Append(move).AppendCallback([&] { ran2 = true; });
    other->OnComplete([&] { done = true; });
    RunTo(world, 0.5);
    delayed->Kill();
    EXPECT_FALSE(delayed->IsActive());
    // Completing drives the rest of the timeline at once: the move writes 10, and both the
    // trailing callback and OnComplete run without another step.
    other->Kill(true);
    EXPECT_FLOAT_EQ(x.v, 10);
    EXPECT_TRUE(ran2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(move->IsActive()) << "tweens inside die with their sequence";
    RunTo(world, 2);
    EXPECT_FALSE(ran);
}

TEST(TweenSequenceTest, ATargetDestroyedMidSequenceEndsIt) {
    // The token dies in a callback of the sequence itself, or in a callback of a tween inside it
    // (the board's fade ending); nothing placed after that point runs, even at the same time.
    for (const bool byInnerTween : {false, true}) {
        for (const bool oneBigFrame : {false, true}) {
            SCOPED_TRACE(std::string(byInnerTween ? "inner tween" : "sequence callback") +
                         (oneBigFrame ? ", one frame" : ", small frames"));
            World world;
            GameObject& token = world.CreateObject("token");
            GameObject& board = world.CreateObject("board");
            bool later = false;
            auto kill = [&] { world.DestroyImmediate(&token); };
            // Both variants kill at 0.5: the board's move starts at 0 and lasts that long, and the
            // other variant places the same function there directly.
            auto boardMove = Move(board, {0, 1, 0}, 0.5f);
            if (byInnerTween)
                boardMove->OnComplete(kill);
            auto seq = Sequence::Create();
            seq->Append(Move(token, {5, 0, 0}, 1)).Insert(0, boardMove);
            if (!byInnerTween)
                seq->InsertCallback(0.5f, kill);
            // This callback shares time 0.5 with the kill but was placed after it, and the board's
            // scaling starts at 1. The board itself survives, so its unchanged scale shows that
            // the sequence stopped, not that its target was lost.
            seq->InsertCallback(0.5f, [&] { later = true; }).Append(Scale(board, 2.0f, 1));
            if (oneBigFrame)
                world.Step(5);
            else
                RunTo(world, 3);
            EXPECT_FALSE(later);
            EXPECT_FALSE(seq->IsActive());
            EXPECT_FLOAT_EQ(board.LocalScale().x, 1);
        }
    }
}

TEST(TweenSequenceTest, KillingFromInsideItsOwnCallbacks) {
    World world;
    Value x, y;
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    // The callbacks refer to the local handle by reference. A captured copy of the shared pointer
    // would make the sequence own itself through its own callback.
    seq->AppendCallback([&] { log.push_back("a"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { seq->Kill(); })
        .Append(x.To(1, 1))
        .AppendCallback([&] { log.push_back("c"); });
    seq->OnKill([&] { log.push_back("killed"); });
    auto second = Sequence::Create();
    auto inner = y.To(1, 0.25f);
    inner->OnComplete([&] { second->Kill(); });
    second->Append(inner).AppendCallback([&] { log.push_back("after inner"); });
    // One step covers both timelines in full, so each kill has to take effect in the middle of the
    // advance: x, placed after the first kill, gets no write, while y had already reached 1 when
    // its completion killed the second sequence.
    world.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "killed"}));
    EXPECT_EQ(x.writes, 0);
    EXPECT_FLOAT_EQ(y.v, 1);
    EXPECT_FALSE(second->IsActive());
}

TEST(TweenSequenceTest, BadPlacingIsRefused) {
    World world;
    Value x;
    auto seq = Sequence::Create();
    // Bad arguments give invalid_argument, while the logic_error checks further down concern a
    // tween or sequence in the wrong state: already placed, killed or started. The refused calls
    // leave seq usable, as the Append of placed shows.
    EXPECT_THROW(seq->Append(nullptr), std::invalid_argument);
    EXPECT_THROW(seq->Append(seq), std::invalid_argument);
    auto endless = x.To(1, 1);
    endless->SetLoops(-1);
    EXPECT_THROW(seq->Append(endless), std::invalid_argument);
    EXPECT_THROW(seq->AppendInterval(-1), std::invalid_argument);
    EXPECT_THROW(seq->Insert(-1, x.To(1, 1)), std::invalid_argument);
    EXPECT_THROW(seq->AppendCallback(nullptr), std::invalid_argument);
    auto placed = x.To(1, 1);
    seq->Append(placed);
    auto other = Sequence::Create();
    EXPECT_THROW(other->Append(placed), std::logic_error) << "already in a sequence";
    auto killed = x.To(1, 1);
    killed->Kill();
    EXPECT_THROW(other->Append(killed), std::logic_error);
    world.Step(SEQUENCE_FRAME);
    EXPECT_THROW(seq->Append(x.To(1, 1)), std::logic_error) << "a started sequence is fixed";
    EXPECT_THROW(seq->AppendCallback([] {}), std::logic_error);
}
