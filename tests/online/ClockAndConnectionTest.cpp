// The game's clock and its connection as a script or a test moves them: the service the program
// embeds tells the time by the game's clock, and a game cut off the network is seen offline by the
// connection monitor within a probe cycle, and online again once it is back.
#include "app/OnlineService.h"
#include "engine/platform/WebRequest.h"
#include "game/core/Clock.h"
#include "tests/online/OnlineFixture.h"

namespace game::testing {
namespace {

class ClockAndConnectionTest : public OnlineTest {
protected:
    // The game before its service, as the program ends them.
    void TearDown() override {
        _harness.reset();
        engine::platform::WebRequest::CloseConnections();
        _service.reset();
        OnlineTest::TearDown();
        Clock::UseSystemClock();
    }

    // The service as the program starts it (backend_url "embedded"), and the game's managers on it.
    void StartProgramsService() {
        _service = std::make_unique<OnlineService>(Config());
        ASSERT_TRUE(_service->IsEmbedded());
        _baseUrl = _service->BaseUrl();
        StartGame();
        ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsDuringLogin(); },
                              15, 20));
    }

    std::optional<DateTime> ServerTime() {
        std::optional<DateTime> time;
        Manager().GetServerTime([&](const GetTimeResult& result) { time = result.Time; });
        StepUntil([&] { return time.has_value(); });
        return time;
    }

    std::unique_ptr<OnlineService> _service;
};

TEST_F(ClockAndConnectionTest, TheEmbeddedServiceTellsTheTimeByTheGamesClock) {
    // Stopped on a moment of the past, so that the service's answer can only come from this clock.
    const DateTime moment = DateTime::ParseIso("2031-03-04T05:06:07Z");
    Clock::Set(moment);
    StartProgramsService();
    EXPECT_EQ(ServerTime(), moment);
    // Within the session ticket's day of life: moved further, the service would refuse the ticket.
    _harness->AdvanceClock(23 * 3600);
    EXPECT_EQ(ServerTime(), moment + TimeSpan::FromHours(23));
    ASSERT_TRUE(_harness->ScriptPasses("advance-clock -3d"));
    EXPECT_EQ(ServerTime(), moment + TimeSpan::FromHours(23 - 72));
}

TEST_F(ClockAndConnectionTest, TheMonitorSeesTheConnectionGoAndComeBackWithinACycle) {
    StartProgramsService();
    InternetConnectionManager& monitor = *InternetConnectionManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return monitor.LastInternetStatus(); }));
    // A cycle: the pause between probes and one frame for the failed answer.
    const float cycle = InternetConnectionManager::CHECK_INTERNET_CONNECTION_INTERVAL + 0.1f;

    _harness->SetConnection(false);
    ASSERT_TRUE(StepUntil([&] { return !monitor.LastInternetStatus(); }, cycle));
    bool failed = false;
    Manager().GetTopTenLeaderboard(
        Enums::LeaderboardType::Overall, [](const GetLeaderboardResult&) {}, [&] { failed = true; });
    EXPECT_TRUE(StepUntil([&] { return failed; }, 0.1f)) << "an online call fails at once";

    // Back: the next probe is answered, however long the service takes over it.
    ASSERT_TRUE(_harness->ScriptPasses("connection on"));
    EXPECT_TRUE(StepUntil([&] { return monitor.LastInternetStatus(); }, cycle, 20));
    // The service's two threads may be held by connections kept alive a second: the wall clock bounds
    // the answer, not the frames.
    bool answered = false;
    Manager().GetTopTenLeaderboard(
        Enums::LeaderboardType::Overall, [&](const GetLeaderboardResult&) { answered = true; }, nullptr);
    EXPECT_TRUE(StepUntil([&] { return answered; }, 15, 20));
}

} // namespace
} // namespace game::testing
