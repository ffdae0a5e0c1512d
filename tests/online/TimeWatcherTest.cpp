// The service's clock as the game keeps it: asked for after the login and on every return from the
// background while signed in, advanced by frame time in between, and handed to the profile's reward day.
#include "game/profile/TimeWatcher.h"

#include "backend/Clock.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebRequest.h"
#include "tests/online/OnlineFixture.h"

namespace game::testing {
namespace {

using engine::platform::Application;

class TimeWatcherTest : public OnlineTest {
protected:
    // 2026-03-01 09:00:00 UTC on the service.
    static constexpr std::int64_t SERVICE_START_MS = 1'772'355'600'000;
    // An answer takes a few round trips (a refused ticket, a new login, the time): on a machine busy
    // with other builds those can outlast 15 s of fast test frames, so the waits also allow wall time.
    static constexpr double LOADED_MACHINE_SECONDS = 20.0;

    void SetUp() override {
        OnlineTest::SetUp();
        Application::ResetState();
    }
    void TearDown() override {
        Application::ResetState();
        OnlineTest::TearDown();
    }

    void StartService() {
        _serviceClock = std::make_shared<backend::ManualClock>(SERVICE_START_MS);
        _embedded = std::make_unique<backend::EmbeddedBackend>(
            backend::EmbeddedBackend::Options{.DatabasePath = (DataDir() / "service.sqlite").string(),
                                              .ServiceClock = _serviceClock,
                                              .Log = [](const std::string&) {}});
        _baseUrl = _embedded->BaseUrl();
    }
    void StartWatchedGame() {
        StartGame();
        _harness->GetWorld().CreateObject("TimeWatcher").AddComponent<TimeWatcher>();
        _synced = Watcher().OnTimeSynced.Subscribe([this](bool value) { _syncs.push_back(value); });
    }
    TimeWatcher& Watcher() { return *TimeWatcher::Instance(); }
    static DateTime ServiceTime(std::int64_t ms) { return DateTime::FromUnixSeconds(ms / 1000); }

    std::shared_ptr<backend::ManualClock> _serviceClock;
    std::vector<bool> _syncs;
    engine::Subscription _synced;
};

TEST_F(TimeWatcherTest, SyncsAtLoginRunsOnFrameTimeAndSyncsAgainOnEveryResume) {
    StartService();
    StartWatchedGame();
    EXPECT_FALSE(Watcher().IsTimeSynced());
    ASSERT_TRUE(StepUntil([&] { return Watcher().IsTimeSynced(); }, 15.0f, LOADED_MACHINE_SECONDS));
    EXPECT_EQ(_syncs, std::vector<bool>{true});
    // The answer lands during a frame, whose time may already have been added to it.
    EXPECT_NEAR((Watcher().CurrentServerTime() - ServiceTime(SERVICE_START_MS)).TotalSeconds(), 0.0, 0.05);
    // The first synchronisation starts the profile's reward clock.
    EXPECT_EQ(GetPlayer().LastLoginDate(), ServiceTime(SERVICE_START_MS));

    // Between answers only frames move it: two seconds of frames, whatever the service's clock does.
    _serviceClock->Advance(3'600'000);
    const DateTime before = Watcher().CurrentServerTime();
    _harness->StepFrames(120);
    EXPECT_NEAR((Watcher().CurrentServerTime() - before).TotalSeconds(), 2.0, 1e-3);

    // In the background the clock is not trusted and stands still; the return asks the service again.
    int pauses = 0;
    int resumes = 0;
    engine::Subscription paused = Watcher().OnAppGoPause.Subscribe([&] { ++pauses; });
    engine::Subscription resumed = Watcher().OnAppGoUnpause.Subscribe([&] { ++resumes; });
    Application::SetPaused(true);
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(Watcher().IsTimeSynced());
    const DateTime atPause = Watcher().CurrentServerTime();
    _harness->StepFrames(30);
    EXPECT_EQ(Watcher().CurrentServerTime(), atPause);

    _serviceClock->Advance(25 * 3'600'000LL);
    Application::SetPaused(false);
    EXPECT_EQ(resumes, 1);
    ASSERT_TRUE(StepUntil([&] { return Watcher().IsTimeSynced(); }, 15.0f, LOADED_MACHINE_SECONDS));
    EXPECT_EQ(_syncs, (std::vector<bool>{true, true}));
    const DateTime now = ServiceTime(SERVICE_START_MS + 26 * 3'600'000LL);
    EXPECT_NEAR((Watcher().CurrentServerTime() - now).TotalSeconds(), 0.0, 0.1);
    // More than a day after the first (the ticket of the first login expired meanwhile, so the game
    // signed in again first): the profile's next reward day began at the service's time.
    EXPECT_EQ(GetPlayer().LastLoginDate(), now);
    EXPECT_EQ(GetPlayer().LoginDaysInRow(), 1);
}

TEST_F(TimeWatcherTest, WithoutALoginAResumeAsksNothingAndTheClockStaysUnsynced) {
    // Nobody listens there: the login never succeeds.
    _baseUrl = "http://127.0.0.1:" + std::to_string(BackendProcess::FreePort());
    StartWatchedGame();
    StepUntil([] { return false; }, 2.0f);
    Application::SetPaused(true);
    Application::SetPaused(false);
    StepUntil([] { return false; }, 2.0f);
    EXPECT_FALSE(Watcher().IsTimeSynced());
    EXPECT_TRUE(_syncs.empty());
    EXPECT_EQ(GetPlayer().LastLoginDate(), DateTime::MinValue());
}

TEST_F(TimeWatcherTest, AnAnswerThatArrivesInTheBackgroundIsDropped) {
    StartService();
    StartWatchedGame();
    ASSERT_TRUE(StepUntil([&] { return Watcher().IsTimeSynced(); }, 15.0f, LOADED_MACHINE_SECONDS));
    // A resume asks; the game goes away again before the answer lands.
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::SetPaused(true);
    StepUntil([] { return engine::platform::WebRequest::ActiveCount() == 0; }, 15.0f, LOADED_MACHINE_SECONDS);
    _harness->StepFrames(10);
    EXPECT_FALSE(Watcher().IsTimeSynced());
    EXPECT_EQ(_syncs, std::vector<bool>{true});
}

} // namespace
} // namespace game::testing
