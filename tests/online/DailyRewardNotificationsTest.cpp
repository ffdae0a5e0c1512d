// The daily-reward reminders from the whole game scene to a desktop: the game signs in to the service
// it embeds, learns its next reward day, and is sent to the background; what the notification service
// on the session bus receives, and when, is read there. The service is the tests' own, on a bus of the
// test's own; the game's code, libnotify included, is the real one.
#include "app/OnlineService.h"
#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/WebRequest.h"
#include "game/core/Clock.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/Notification.h"
#include "game/profile/NotificationsScheduler.h"
#include "game/profile/TimeWatcher.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnv.h"

#include <ctime>
#include <gmock/gmock.h>
#include <optional>

namespace game::testing {
namespace {

using engine::platform::Application;
using engine::platform::Notifications;
using engine::test::NotificationServer;
using engine::test::PassesInChildProcess;
using engine::test::PrivateSessionBus;
using engine::test::ScopedEnv;
using ::testing::IsEmpty;

// Signed in at 23:40 in Berlin: the next reward day begins at 23:40 the next evening, in the silent
// hours, so its reminder moves to 07:40 the morning after, and the second one comes at 14:40.
const DateTime SIGN_IN = DateTime::ParseIso("2026-12-23T22:40:00Z");
const DateTime FIRST = DateTime::ParseIso("2026-12-25T06:40:00Z");
const DateTime SECOND = DateTime::ParseIso("2026-12-25T13:40:00Z");
const std::string TITLE = "Daily reward";
const std::string BODY = "Your daily prize is ready for collect!";

Notifications::TimePoint At(DateTime utc) {
    return std::chrono::system_clock::from_time_t((utc.Ticks() - DateTime::UNIX_EPOCH_TICKS) /
                                                  TimeSpan::TICKS_PER_SECOND);
}

class DailyRewardNotificationsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        Clock::Set(SIGN_IN);
        Notifications::ResetState();
    }

    // The game scene on the service the program embeds, signed in and counting down to its next day.
    void StartSignedIn() {
        _zone.emplace("TZ", "Europe/Berlin");
        ::tzset();
        _service.emplace(Config::Current());
        _baseUrl = _service->BaseUrl();
        StartGameScene();
        ASSERT_TRUE(
            StepUntil([] { return DailyRewardManager::Instance()->NextRewardDate() != DateTime(); }, 15, 20));
        ASSERT_EQ(DailyRewardManager::Instance()->NextRewardDate(), SIGN_IN + TimeSpan::FromHours(24));
        // The first reminder, a local time, is 32 hours off on the service's universal clock (read as
        // ticks alone it would seem 33). Frames since the answer have moved the clock a little.
        const Notification reminder(NotificationsScheduler::GetSafeNotificationDateTime(
                                        DailyRewardManager::Instance()->NextRewardDate()),
                                    TITLE, BODY);
        EXPECT_NEAR(reminder.GetNotificationDateTimeSpan().TotalHours(), 32.0, 0.01);
        // The afternoon of the next day, a few hours before the reward.
        _harness->AdvanceClock(20 * 3600);
    }

    // Sent to the background and kept there until the clock reaches `until`.
    void AwayUntil(DateTime until) { _harness->AdvanceClock((until - Clock::UtcNow()).TotalSeconds()); }

    // Away and back with notifications switched off, then on but back before the reward: nothing is
    // delivered, and what the pause scheduled is cancelled by the return.
    void NothingWhileOffOrBackInTime(const std::function<std::size_t()>& reachedTheDesktop) {
        PlayerManager::Instance()->SwitchNotificationsState(true);
        _harness->Pause();
        EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
        AwayUntil(FIRST + TimeSpan::FromHours(-11));
        _harness->Resume();

        PlayerManager::Instance()->SwitchNotificationsState(false);
        _harness->Pause();
        const auto& scheduled = Notifications::Scheduled();
        ASSERT_EQ(scheduled.size(), 2u);
        EXPECT_EQ(scheduled[0].fireTime, At(FIRST));
        EXPECT_EQ(scheduled[1].fireTime, At(SECOND));
        AwayUntil(FIRST + TimeSpan::FromHours(-10));
        _harness->Resume();
        EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
        // A beat after the return, with both times long past, finds nothing left.
        const DateTime back = Clock::UtcNow();
        Clock::Set(SECOND + TimeSpan::FromHours(1));
        Application::OnWhilePaused();
        Clock::Set(back);
        EXPECT_EQ(reachedTheDesktop(), 0u);
        EXPECT_THAT(Notifications::Delivered(), IsEmpty());
    }

    // Away through both reminders: each is delivered at its time, not a second before.
    void AwayThroughBothReminders(const std::function<std::size_t()>& reachedTheDesktop) {
        _harness->Pause();
        AwayUntil(FIRST + TimeSpan::FromSeconds(-1));
        EXPECT_EQ(reachedTheDesktop(), 0u);
        AwayUntil(FIRST);
        EXPECT_EQ(reachedTheDesktop(), 1u);
        AwayUntil(SECOND + TimeSpan::FromSeconds(-1));
        EXPECT_EQ(reachedTheDesktop(), 1u);
        AwayUntil(SECOND);
        EXPECT_EQ(reachedTheDesktop(), 2u);
        ASSERT_EQ(Notifications::Delivered().size(), 2u);
        for (const auto& delivered : Notifications::Delivered()) {
            EXPECT_EQ(delivered.notification.title, TITLE);
            EXPECT_EQ(delivered.notification.text, BODY);
        }
    }

    std::optional<ScopedEnv> _zone;
    std::optional<OnlineService> _service;
};

TEST_F(DailyRewardNotificationsTest, TheDesktopShowsBothRemindersWhileTheGameIsAwayAndNoneOnceItIsBack) {
    if (!PrivateSessionBus::CanStart())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    const auto scenario = [this] {
        PrivateSessionBus bus;
        NotificationServer desktop(bus.Address());
        const auto received = [&] { return desktop.Notified().size(); };
        ASSERT_NO_FATAL_FAILURE(StartSignedIn());
        ASSERT_NO_FATAL_FAILURE(NothingWhileOffOrBackInTime(received));
        AwayThroughBothReminders(received);

        const auto notified = desktop.Notified();
        ASSERT_EQ(notified.size(), 2u);
        for (const auto& n : notified) {
            EXPECT_EQ(n.appName, "Edgewise");
            EXPECT_EQ(n.summary, TITLE);
            EXPECT_EQ(n.body, BODY);
        }
        // Back in the game: the reminders leave the desktop.
        _harness->Resume();
        EXPECT_THAT(desktop.Closed(), ::testing::ElementsAre(notified[0].id, notified[1].id));
        _harness.reset();
        engine::platform::WebRequest::CloseConnections();
    };
    EXPECT_TRUE(PassesInChildProcess(scenario));
}

TEST_F(DailyRewardNotificationsTest, WithoutASessionBusTheGameSaysSoOnceAndPlaysOn) {
    const auto scenario = [this] {
        ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv noDisplay("DISPLAY", nullptr);
        engine::Log::Capture log;
        // Delivered all the same, on time, only not shown.
        const auto delivered = [] { return Notifications::Delivered().size(); };
        ASSERT_NO_FATAL_FAILURE(StartSignedIn());
        ASSERT_NO_FATAL_FAILURE(NothingWhileOffOrBackInTime(delivered));
        AwayThroughBothReminders(delivered);
        EXPECT_THAT(Notifications::Delivered(), ::testing::Each(::testing::Field(
                                                    &engine::platform::DeliveredNotification::shown, false)));
        EXPECT_EQ(Notifications::GetServiceState(), Notifications::ServiceState::Unavailable);
        const auto warnings = log.Messages(engine::LogLevel::Warning);
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const std::string& w) { return w.starts_with("Notifications: "); }),
                  1)
            << ::testing::PrintToString(warnings);

        // Back in the game, which signs in again and takes up the service's clock.
        _harness->Resume();
        EXPECT_TRUE(StepUntil([] { return TimeWatcher::Instance()->IsTimeSynced(); }, 15, 20));
        _harness.reset();
        engine::platform::WebRequest::CloseConnections();
    };
    EXPECT_TRUE(PassesInChildProcess(scenario));
}

} // namespace
} // namespace game::testing
