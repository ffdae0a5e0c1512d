#include "game/profile/NotificationsScheduler.h"

#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TimeWatcher.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/ScopedEnv.h"

#include <ctime>
#include <gmock/gmock.h>
#include <optional>

namespace game {
namespace {

using engine::platform::NotificationImportance;
using engine::platform::Notifications;
using engine::platform::ScheduledNotification;
using ::testing::IsEmpty;

// The device's zone for one test (the silent hours are the device's).
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        _zone.emplace("TZ", zone);
        ::tzset();
    }
    ~ZoneScope() {
        _zone.reset();
        ::tzset();
    }

private:
    std::optional<engine::test::ScopedEnv> _zone;
};

DateTime Local(int y, int mo, int d, int h, int mi, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Local);
}

TEST(NotificationsSchedulerTest, TimesInTheSilentHoursMoveToSevenOClock) {
    ZoneScope berlin("Europe/Berlin"); // +01:00 in winter
    struct Row {
        DateTime given;
        DateTime expected; // local time
    };
    const std::vector<Row> rows{
        {Local(2026, 12, 23, 23, 40), Local(2026, 12, 24, 7, 40)},
        {Local(2026, 12, 23, 3, 15), Local(2026, 12, 23, 7, 15)},
        {Local(2026, 12, 23, 21, 59), Local(2026, 12, 23, 21, 59)},
        {Local(2026, 12, 23, 7, 0), Local(2026, 12, 23, 7, 0)},
        {Local(2026, 12, 23, 22, 0), Local(2026, 12, 24, 7, 0)},
        {Local(2026, 12, 23, 0, 0), Local(2026, 12, 23, 7, 0)},
        // The minute is kept and the seconds dropped, even where that lands later in the hour.
        {Local(2026, 12, 23, 6, 59, 30), Local(2026, 12, 23, 7, 59)},
        {Local(2026, 12, 23, 22, 15, 45), Local(2026, 12, 24, 7, 15)},
        // Kept times keep their seconds.
        {Local(2026, 12, 23, 12, 0, 30), Local(2026, 12, 23, 12, 0, 30)},
        // Across the end of a month and of a year.
        {Local(2026, 12, 31, 23, 5), Local(2027, 1, 1, 7, 5)},
        {Local(2027, 2, 28, 22, 30), Local(2027, 3, 1, 7, 30)},
        // Universal times are judged on the device's clock: 22:40Z is 23:40 here, 20:59Z is 21:59.
        {DateTime(2026, 12, 23, 22, 40, 0, DateTimeKind::Utc), Local(2026, 12, 24, 7, 40)},
        {DateTime(2026, 12, 23, 20, 59, 0, DateTimeKind::Utc), Local(2026, 12, 23, 21, 59)},
        {DateTime(2026, 12, 23, 5, 30, 0, DateTimeKind::Utc), Local(2026, 12, 23, 7, 30)},
        // Summer (+02:00): 04:50Z is 06:50.
        {DateTime(2026, 7, 1, 4, 50, 0, DateTimeKind::Utc), Local(2026, 7, 1, 7, 50)},
    };
    for (const Row& row : rows) {
        const DateTime safe = NotificationsScheduler::GetSafeNotificationDateTime(row.given);
        EXPECT_EQ(safe.ToIsoString(), row.expected.ToIsoString()) << row.given.ToIsoString();
        EXPECT_EQ(safe.Kind(), DateTimeKind::Local);
    }
    // The second reminder, seven hours after a first one moved to 07:40, needs no move.
    const DateTime first = NotificationsScheduler::GetSafeNotificationDateTime(Local(2026, 12, 23, 23, 40));
    EXPECT_EQ(NotificationsScheduler::GetSafeNotificationDateTime(first.AddHours(7)).ToIsoString(),
              Local(2026, 12, 24, 14, 40).ToIsoString());
}

class NotificationsSchedulerSceneTest : public testing::ProfileTest {
protected:
    void SetUp() override {
        testing::ProfileTest::SetUp();
        Notifications::ResetState();
    }
    void TearDown() override {
        _harness.reset();
        Notifications::ResetState();
        testing::ProfileTest::TearDown();
    }

    // The profile, the clock's pause relay and the scheduler, started.
    NotificationsScheduler& Start() {
        engine::World& world = _harness->GetWorld();
        world.CreateObject("PlayerManager").AddComponent<PlayerManager>();
        world.CreateObject("TimeWatcher").AddComponent<TimeWatcher>();
        auto& scheduler = world.CreateObject("NotificationsScheduler").AddComponent<NotificationsScheduler>();
        _harness->StepFrames(1);
        return scheduler;
    }

    std::optional<engine::test::Harness> _harness{std::in_place};
};

TEST_F(NotificationsSchedulerSceneTest, TheSceneStartClearsWhatWaitedAndRegistersTheChannel) {
    Notifications::RegisterChannel(
        {"channel_id", "old", NotificationImportance::Low, "left by a run before"});
    Notifications::Schedule({"left over", "text", {}, "channel_id"});
    Start();
    EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
    const auto* channel = Notifications::FindChannel("channel_id");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->importance, NotificationImportance::High);
    EXPECT_EQ(channel->description, "Generic notifications");
}

TEST_F(NotificationsSchedulerSceneTest,
       TheDailyRewardIsScheduledAtItsMomentUnlessSwitchedOffAndAResumeClearsIt) {
    ZoneScope tokyo("Asia/Tokyo"); // +09:00, so that a local time read as universal would be far off
    NotificationsScheduler& scheduler = Start();
    PlayerManager& players = *PlayerManager::Instance();
    const DateTime fireDate(2026, 12, 24, 9, 30, 0, DateTimeKind::Utc);

    players.SwitchNotificationsState(true);
    scheduler.ScheduleDailyRewardNotification(fireDate);
    EXPECT_THAT(Notifications::Scheduled(), IsEmpty());

    players.SwitchNotificationsState(false);
    scheduler.ScheduleDailyRewardNotification(fireDate);
    // The same moment given in local time.
    scheduler.ScheduleDailyRewardNotification(fireDate.ToLocalTime().AddHours(7));
    const auto& scheduled = Notifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    const auto at = [](DateTime utc) {
        return std::chrono::system_clock::from_time_t((utc.Ticks() - DateTime::UNIX_EPOCH_TICKS) /
                                                      TimeSpan::TICKS_PER_SECOND);
    };
    for (const ScheduledNotification& n : scheduled) {
        EXPECT_EQ(n.title, "Daily reward");
        EXPECT_EQ(n.text, "Your daily prize is ready for collect!");
        EXPECT_EQ(n.channelId, "channel_id");
    }
    EXPECT_EQ(scheduled[0].fireTime, at(fireDate));
    EXPECT_EQ(scheduled[1].fireTime, at(fireDate.AddHours(7)));

    // Coming back to the foreground clears everything; a pause alone does not.
    TimeWatcher::Instance()->OnAppGoPause();
    EXPECT_EQ(Notifications::Scheduled().size(), 2u);
    TimeWatcher::Instance()->OnAppGoUnpause();
    EXPECT_THAT(Notifications::Scheduled(), IsEmpty());

    // Once the scene is gone its scheduler no longer acts on a resume.
    _harness.reset();
    Notifications::Schedule({"after the scene", "text", {}, "channel_id"});
    engine::platform::Application::SetPaused(true);
    engine::platform::Application::SetPaused(false);
    EXPECT_EQ(Notifications::Scheduled().size(), 1u);
}

} // namespace
} // namespace game
