/*
 * Measures the time from the server's clock to a notification's fire date; the result is negative
 * once that date has passed.
 */
#include "game/profile/Notification.h"

#include "game/profile/TimeWatcher.h"

namespace game {

TimeSpan Notification::GetNotificationDateTimeSpan() const {
    TimeWatcher* watcher = TimeWatcher::Instance();
    const DateTime serverTime = watcher ? watcher->CurrentServerTime() : DateTime();
    return fireDate.ToUniversalTime() - serverTime.SpecifyKind(DateTimeKind::Utc);
}

} // namespace game
