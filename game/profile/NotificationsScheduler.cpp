/*
 * Passes the game's reminders to the platform's notification service and keeps them to the time
 * the player is away. Start clears what is pending, clears it again at each return from a pause,
 * and delivers due reminders on the platform's beat while paused. Fire dates are converted to the
 * platform's clock on the way out.
 */
#include "game/profile/NotificationsScheduler.h"

#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "game/core/Clock.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TimeWatcher.h"

#include <chrono>
#include <limits>

namespace game {

using engine::platform::Notifications;

namespace {

// A moment of the game's clock on the platform's clock; dates beyond what it holds (the unset date)
// become its ends, so a long-past date is simply due.
Notifications::TimePoint ToTimePoint(DateTime moment) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // The platform clock's range in ticks of 100 ns. With a clock of 64-bit nanoseconds that is
    // about 292 years either side of 1970.
    constexpr std::int64_t LIMIT =
        std::chrono::duration_cast<Ticks>(Notifications::TimePoint::duration::max()).count();
    const std::int64_t sinceEpoch = moment.ToUniversalTime().Ticks() - DateTime::UNIX_EPOCH_TICKS;
    // Both ends are tested before the conversion below, which would overflow on a date outside the
    // range.
    if (sinceEpoch >= LIMIT)
        return Notifications::TimePoint::max();
    if (sinceEpoch <= -LIMIT)
        return Notifications::TimePoint::min();
    return Notifications::TimePoint(
        std::chrono::duration_cast<Notifications::TimePoint::duration>(Ticks(sinceEpoch)));
}

} // namespace

void NotificationsScheduler::Start() {
    // A second instance must not subscribe as well, or each beat and unpause would be handled
    // twice.
    if (IsDuplicate())
        return;
    CancelAllNotifications();
    if (TimeWatcher* watcher = TimeWatcher::Instance(GetWorld()))
        _subscriptions += watcher->OnAppGoUnpause.Subscribe([] { CancelAllNotifications(); });
    // In the background no frame runs; the platform's beat while paused carries the deliveries.
    _subscriptions += engine::platform::Application::OnWhilePaused.Subscribe(
        [] { Notifications::DeliverDue(ToTimePoint(Clock::UtcNow())); });
    // Must use the same ID that SendNotification puts on each notification.
    Notifications::RegisterChannel({std::string(CHANNEL_ID), std::string(CHANNEL_NAME),
                                    engine::platform::NotificationImportance::High,
                                    std::string(CHANNEL_DESCRIPTION)});
}

void NotificationsScheduler::OnDestroy() {
    _subscriptions.Clear();
    Singleton<NotificationsScheduler>::OnDestroy();
}

// The player's setting is read when scheduling; without a player manager the reminder is
// scheduled. The date is used as given, so the caller applies GetSafeNotificationDateTime first.
void NotificationsScheduler::ScheduleDailyRewardNotification(DateTime fireDate) {
    PlayerManager* players = PlayerManager::Instance();
    if (players && players->IsNotificationsDisabled())
        return;
    SendNotification(Notification(fireDate, std::string(GameTexts::DAILY_REWARD_NOTIFICATION_TITLE_TEXT),
                                  std::string(GameTexts::DAILY_REWARD_NOTIFICATION_BODY_TEXT)));
}

void NotificationsScheduler::SendNotification(const Notification& notification) {
    Notifications::Schedule({notification.title, notification.message, ToTimePoint(notification.fireDate),
                             std::string(CHANNEL_ID)});
}

void NotificationsScheduler::CancelAllNotifications() {
    Notifications::CancelAll();
}

// Works in the player's local time, and the silent span runs over midnight. Were it 22 to 9, 23:40
// would become 09:40 the next day, 03:15 would become 09:15 the same day, and 09:00 would stay. A
// moved date keeps its minutes and loses its seconds.
DateTime NotificationsScheduler::GetSafeNotificationDateTime(DateTime dateTime) {
    const DateTime local = dateTime.ToLocalTime();
    const int hour = local.Hour();
    if (hour >= Constants::NOTIFICATION_SILENT_START_HOUR) {
        // Adding the day before taking the date apart carries over month and year ends: 31 January
        // gives 1 February.
        const DateTime nextDay = local.AddDays(1);
        return DateTime(nextDay.Year(), nextDay.Month(), nextDay.Day(),
                        Constants::NOTIFICATION_SILENT_STOP_HOUR, local.Minute(), 0, DateTimeKind::Local);
    }
    if (hour >= Constants::NOTIFICATION_SILENT_STOP_HOUR)
        return local;
    // Only the hours after midnight and before the silent span ends are left, so the date stays
    // the same.
    return DateTime(local.Year(), local.Month(), local.Day(), Constants::NOTIFICATION_SILENT_STOP_HOUR,
                    local.Minute(), 0, DateTimeKind::Local);
}

} // namespace game
