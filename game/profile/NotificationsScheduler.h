#pragma once
// The daily-reward notifications. When the scene starts it cancels whatever an earlier run left
// scheduled and registers the game's one channel; every return to the foreground (TimeWatcher) cancels
// everything again, so notifications exist only while the game is away. Scheduling is skipped while the
// player has switched notifications off. Times are moved out of the night's silent hours (22:00 to
// 07:00 on the device's clock) by GetSafeNotificationDateTime.
//
// While the game is paused the platform layer raises its background beat (Application::OnWhilePaused);
// each beat hands the game clock's time to the platform's notifications, which show what has come due.
#include "engine/core/Event.h"
#include "game/core/DateTime.h"
#include "game/profile/Notification.h"
#include "game/shell/Singleton.h"

#include <string_view>

namespace game {

class NotificationsScheduler : public Singleton<NotificationsScheduler> {
public:
    static constexpr std::string_view CHANNEL_ID = "channel_id";
    static constexpr std::string_view CHANNEL_NAME = "Default Channel";
    static constexpr std::string_view CHANNEL_DESCRIPTION = "Generic notifications";

    // Schedules "Daily reward" at `fireDate`, unless notifications are switched off.
    void ScheduleDailyRewardNotification(DateTime fireDate);

    // The nearest time at which a notification may be shown, in the device's local time: a time from
    // 22:00 on becomes 07:mm of the next day, one before 07:00 becomes 07:mm of its own day (mm its
    // minute, seconds dropped); any other time stays as it is.
    static DateTime GetSafeNotificationDateTime(DateTime dateTime);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void SendNotification(const Notification& notification);
    static void CancelAllNotifications();

    engine::SubscriptionBag _subscriptions;
};

} // namespace game
